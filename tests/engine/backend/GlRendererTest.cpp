#include "engine/backend/sdl/GlRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <SDL2/SDL.h>  // the test target has no SDL include path of its own
#include <stb/stb_image.h>
#include <glm/trigonometric.hpp>

#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/effects/EffectsSystem.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/AllocationCounter.h"
#include "support/EnvGuard.h"
#include "support/GlLeaksIgnored.h"

using namespace engine;
using testsupport::EnvGuard;
using testsupport::GlLeaksIgnored;

namespace {

struct Rgba {
    int r, g, b, a;
};

const Color BACKGROUND{0.2f, 0.4f, 0.6f, 1.0f};
const Color PRESET_RED{0.9f, 0.2f, 0.1f, 1.0f};

// A hidden 540 x 960 window on the offscreen (EGL) driver, a camera in front of the tower's
// axis looking slightly down at it, and one light from the camera's side.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.presentAtFrameEnd = false;
        if (!platform.Init(options)) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
        ASSERT_EQ(Screen::width(), 540);
        ASSERT_EQ(Screen::height(), 960);

        GameObject* cameraObject = GameObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        camera->SetBackgroundColor(BACKGROUND);
        cameraObject->transform()->SetPosition({0.0f, 1.0f, 4.0f});
        cameraObject->transform()->SetEulerAngles({14.0f, 180.0f, 0.0f});

        GameObject* lightObject = GameObject::Create("Light");
        light = lightObject->AddComponent<Light>();
        light->SetIntensity(0.8f);
        lightObject->transform()->SetEulerAngles({30.0f, 180.0f, 0.0f});
        savedAmbient = Light::ambientColor();
        Light::SetAmbientColor({0.2f, 0.2f, 0.2f, 1.0f});
    }
    void TearDown() override {
        Light::SetAmbientColor(savedAmbient);
        runtime.UnloadAll();
        platform.Shutdown();
        Screen::SetSize(540, 960);
    }

    // One ring part facing the camera: azimuth [-15, 15) puts its outer wall on +Z.
    MeshRenderer* MakeSegment(std::shared_ptr<Material> material) {
        GameObject* g = GameObject::Create("Part");
        return g->AddComponent<MeshRenderer>(MeshBuilder::AnnularSector(0.5f, 1.6f, 0.25f, -15.0f, 30.0f, 8),
                                             std::move(material));
    }

    Rgba Pixel(int x, int y) {
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(platform.renderer().ReadPixels(x, y, 1, 1, rgba));
        if (rgba.size() < 4) return {-1, -1, -1, -1};
        return {rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    Rgba PixelAt(const glm::vec3& world) {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    static void ExpectNear(const Rgba& got, const Color& want, int tolerance = 2) {
        EXPECT_NEAR(got.r, want.r * 255.0f, tolerance);
        EXPECT_NEAR(got.g, want.g * 255.0f, tolerance);
        EXPECT_NEAR(got.b, want.b * 255.0f, tolerance);
    }

    GlLeaksIgnored leaks;
    EnvGuard driver{"SDL_VIDEODRIVER", "offscreen"};
    Runtime runtime;
    SdlPlatform platform;
    Camera* camera = nullptr;
    Light* light = nullptr;
    Color savedAmbient;
};

TEST_F(GlRendererTest, ClearsToTheCameraBackground) {
    runtime.Frame(0.02);
    ExpectNear(Pixel(270, 480), BACKGROUND);
    ExpectNear(Pixel(0, 0), BACKGROUND);
    ExpectNear(Pixel(539, 959), BACKGROUND);

    camera->SetBackgroundColor(Color::Black());
    runtime.Frame(0.02);
    ExpectNear(Pixel(270, 480), Color::Black());
}

TEST_F(GlRendererTest, RingPartShowsItsOverrideColourNotTheSharedOne) {
    auto shared = std::make_shared<Material>("Ring", Color::White());
    shared->SetUnlit(true);
    MeshRenderer* part = MakeSegment(shared);
    MeshRenderer* other = MakeSegment(shared);
    other->transform()->SetPosition({0.0f, -1.0f, 0.0f});
    part->SetOverrideColor("_Color", PRESET_RED);
    runtime.Frame(0.02);

    ExpectNear(PixelAt({0.0f, 0.0f, 1.6f}), PRESET_RED);
    ExpectNear(PixelAt({0.0f, -1.0f, 1.6f}), Color::White());
    EXPECT_EQ(shared->color(), Color::White());
    // Beside the part there is only the background.
    ExpectNear(PixelAt({0.65f, 0.0f, 1.6f}), BACKGROUND);

    part->ClearOverrides();
    runtime.Frame(0.02);
    ExpectNear(PixelAt({0.0f, 0.0f, 1.6f}), Color::White());
}

TEST_F(GlRendererTest, PartsSharingAMeshDrawInOneInstancedDrawPerMaterialEachInItsPlaceAndColour) {
    // Like a ring's parts: one sector mesh turned about +Y into place; two materials make two
    // runs, so the second run reads its instances from further into the instance buffer.
    auto first = std::make_shared<Material>("A Ring", Color::White());
    first->SetUnlit(true);
    auto second = std::make_shared<Material>("B Ring", Color(0.5f, 0.5f, 0.5f, 1.0f));
    second->SetUnlit(true);
    auto mesh = MeshBuilder::AnnularSector(0.5f, 1.6f, 0.25f, -15.0f, 30.0f, 8);
    struct Case {
        std::shared_ptr<Material> material;
        float y, yaw;
        bool overridden;
        Color shown;
    };
    const Case cases[] = {
        {first, 0.0f, -30.0f, true, PRESET_RED},
        {first, 0.0f, 0.0f, true, Color(0.1f, 0.8f, 0.2f, 1.0f)},
        {first, 0.0f, 30.0f, true, Color(0.2f, 0.3f, 0.9f, 1.0f)},
        {second, -1.0f, -30.0f, true, Color(0.9f, 0.9f, 0.1f, 1.0f)},
        {second, -1.0f, 30.0f, false, Color(0.5f, 0.5f, 0.5f, 1.0f)},
    };
    for (const Case& c : cases) {
        GameObject* g = GameObject::Create("Part");
        g->transform()->SetPosition({0.0f, c.y, 0.0f});
        g->transform()->SetEulerAngles({0.0f, c.yaw, 0.0f});
        auto* r = g->AddComponent<MeshRenderer>(mesh, c.material);
        if (c.overridden) r->SetOverrideColor("_Color", c.shown);
    }
    runtime.Frame(0.02);

    EXPECT_EQ(platform.renderer().lastFrame().meshDraws, 5);
    EXPECT_EQ(platform.renderer().lastFrame().meshBatches, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE("part at yaw " + std::to_string(c.yaw) + ", height " + std::to_string(c.y));
        const float a = glm::radians(c.yaw);
        ExpectNear(PixelAt({1.6f * std::sin(a), c.y, 1.6f * std::cos(a)}), c.shown);
    }
    // The lower row has no part at azimuth 0: only the background there.
    ExpectNear(PixelAt({0.0f, -1.0f, 1.6f}), BACKGROUND);
}

TEST_F(GlRendererTest, ANearerMeshHidesAFartherOneWhateverTheDrawOrder) {
    // The ball in front of the pillar: the pillar is drawn last (its material sorts after), and
    // the depth test must still keep the ball in front.
    auto ballMaterial = std::make_shared<Material>("A Ball", PRESET_RED);
    ballMaterial->SetUnlit(true);
    auto pillarMaterial = std::make_shared<Material>("Z Pillar", Color::White());
    pillarMaterial->SetUnlit(true);
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<MeshRenderer>(MeshBuilder::UvSphere(0.3f, 16, 12), ballMaterial);
    ball->transform()->SetPosition({0.0f, 0.0f, 1.0f});
    GameObject* pillar = GameObject::Create("Pillar");
    pillar->AddComponent<MeshRenderer>(MeshBuilder::Cylinder(0.45f, 4.0f, 24), pillarMaterial);
    runtime.Frame(0.02);
    ExpectNear(PixelAt({0.0f, 0.0f, 1.3f}), PRESET_RED);
    ExpectNear(PixelAt({0.6f, 0.0f, 0.45f}), BACKGROUND);
}

TEST_F(GlRendererTest, AParticleDrawnOnTopShowsOverTheWallInFrontOfItAndAPlainOneStaysHidden) {
    EffectsSystem::Ensure();
    auto wallMaterial = std::make_shared<Material>("Wall", Color::White());
    wallMaterial->SetUnlit(true);
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<MeshRenderer>(MeshBuilder::Box(glm::vec3(2.0f, 2.0f, 0.1f)), wallMaterial);
    wall->transform()->SetPosition({0.0f, 0.0f, 1.0f});
    auto glowMaterial = std::make_shared<Material>("Glow", PRESET_RED);
    glowMaterial->SetUnlit(true);
    glowMaterial->SetTransparent(true);
    for (const bool onTop : {false, true}) {
        SCOPED_TRACE(onTop);
        GameObject* glow = GameObject::Create("Glow");
        auto* system = glow->AddComponent<ParticleSystem>();
        system->main.playOnAwake = false;
        system->main.startLifetime = FloatRange(10.0f);
        system->main.startSpeed = FloatRange(0.0f);
        system->main.startSize = FloatRange(0.6f);
        system->main.drawOnTop = onTop;
        system->shape.enabled = false;
        system->emission.rateOverTime = 0.0f;
        system->material = glowMaterial;
        system->Emit(1);
        runtime.Frame(0.02);
        ExpectNear(PixelAt({0.0f, 0.0f, 0.0f}), onTop ? PRESET_RED : Color::White());
        glow->SetActive(false);
    }
}

TEST_F(GlRendererTest, LitFacesTurnedToTheLightAreBrighterThanTurnedAway) {
    auto shared = std::make_shared<Material>("Ring", Color::White());
    shared->SetSpecular(0.0f);
    MeshRenderer* part = MakeSegment(shared);
    part->SetOverrideColor("_Color", PRESET_RED);
    const glm::vec3 outerWall(0.0f, 0.0f, 1.6f);

    runtime.Frame(0.02);
    const Rgba towards = PixelAt(outerWall);
    // The light keeps the override's hue.
    EXPECT_GT(towards.r, 3 * towards.g);
    EXPECT_GT(towards.g, towards.b);

    light->transform()->SetEulerAngles({30.0f, 0.0f, 0.0f});
    runtime.Frame(0.02);
    const Rgba away = PixelAt(outerWall);
    // Ambient alone: 0.2 of the colour.
    EXPECT_NEAR(away.r, 0.2f * PRESET_RED.r * 255.0f, 3);
    EXPECT_GT(towards.r, 3 * away.r);
}

TEST_F(GlRendererTest, OnlyTheOutsideOfAClosedPartIsDrawn) {
    // A quad faces -Z: seen from its front it shows, from behind it is culled.
    auto unlit = std::make_shared<Material>("Quad", PRESET_RED);
    unlit->SetUnlit(true);
    GameObject* g = GameObject::Create("Quad");
    g->AddComponent<MeshRenderer>(MeshBuilder::Quad(1.0f, 1.0f), unlit);
    const struct {
        float cameraZ;
        float yawDeg;
        Color expect;
    } cases[] = {{-3.0f, 0.0f, PRESET_RED}, {3.0f, 180.0f, BACKGROUND}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cameraZ);
        camera->transform()->SetPosition({0.0f, 0.0f, c.cameraZ});
        camera->transform()->SetEulerAngles({0.0f, c.yawDeg, 0.0f});
        runtime.Frame(0.02);
        ExpectNear(Pixel(270, 480), c.expect);
    }
}

// Textured and untextured, lit and unlit meshes go through different shaders: in the same
// frame, a white material carrying a texture shows exactly what a material of the texture's
// colour shows, lit or not.
TEST_F(GlRendererTest, ATexturedMeshShowsWhatItsTextureColourShowsInEveryLightingMode) {
    const Color tone{0.5f, 0.9f, 0.3f, 1.0f};
    auto texture = std::make_shared<Texture2D>(2, 2, "Tone");
    texture->SetPixels(std::vector<Color>(4, tone));
    texture->Apply();
    camera->transform()->SetPosition({0.0f, 0.0f, -3.0f});
    camera->transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
    light->transform()->SetEulerAngles({20.0f, 0.0f, 0.0f});
    std::vector<std::shared_ptr<Material>> materials;
    const struct {
        bool unlit;
        float y;
    } rows[] = {{true, 0.5f}, {false, -0.5f}};
    for (const auto& row : rows)
        for (const bool textured : {true, false}) {
            auto material = std::make_shared<Material>("Quad", textured ? Color::White() : tone);
            material->SetUnlit(row.unlit);
            material->SetSpecular(0.0f);
            if (textured) material->SetMainTexture(texture);
            GameObject* g = GameObject::Create("Quad");
            g->transform()->SetPosition({textured ? -0.45f : 0.45f, row.y, 0.0f});
            g->AddComponent<MeshRenderer>(MeshBuilder::Quad(0.8f, 0.8f), material);
            materials.push_back(material);
        }
    runtime.Frame(0.02);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.unlit ? "unlit" : "lit");
        const Rgba fromTexture = PixelAt({-0.45f, row.y, 0.0f});
        const Rgba fromColour = PixelAt({0.45f, row.y, 0.0f});
        ExpectNear(fromTexture, {fromColour.r / 255.0f, fromColour.g / 255.0f, fromColour.b / 255.0f, 1.0f});
        if (row.unlit) {
            ExpectNear(fromTexture, tone);
        } else {
            // Lit: the light adds to the ambient share.
            EXPECT_GT(fromTexture.g, static_cast<int>(0.2f * tone.g * 255.0f) + 20);
        }
    }
}

TEST_F(GlRendererTest, UiImageDrawsOverTheSceneWithItsFill) {
    UiSystem ui;
    runtime.AddSystem(&ui, SystemOrder::Ui);
    GameObject* canvasObject = GameObject::Create("Canvas");
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    GameObject* imageObject = GameObject::Create("Bar", canvasObject->transform());
    RectTransform* rect = imageObject->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetAnchoredPosition({270.0f, 480.0f});
    rect->SetSizeDelta({200.0f, 100.0f});
    Image* image = imageObject->AddComponent<Image>();
    image->SetColor({0.0f, 1.0f, 0.0f, 1.0f});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Horizontal);
    image->SetFillOrigin(Image::ORIGIN_LEFT);
    image->SetFillAmount(0.5f);

    runtime.Frame(0.02);
    ExpectNear(Pixel(200, 480), {0.0f, 1.0f, 0.0f, 1.0f});  // the filled left half
    ExpectNear(Pixel(340, 480), BACKGROUND);                // the empty right half
    ExpectNear(Pixel(200, 560), BACKGROUND);

    // Straight alpha: half the image over half the background.
    image->SetColor({0.0f, 1.0f, 0.0f, 0.5f});
    runtime.Frame(0.02);
    ExpectNear(Pixel(200, 480), {BACKGROUND.r * 0.5f, 0.5f + BACKGROUND.g * 0.5f, BACKGROUND.b * 0.5f, 1.0f}, 3);
    runtime.RemoveSystem(&ui);
}

// The overlay is mixed into the world's shaders and its vignette's edge drawn as a layer over
// the view: the world (a mesh, the clear colour around it) shows what a layer of each would
// give, blended in turn, and the UI over it stays clear of it.
TEST_F(GlRendererTest, TheCameraOverlayLiesOverTheWorldAsItsLayersWouldAndUnderTheUi) {
    UiSystem ui;
    runtime.AddSystem(&ui, SystemOrder::Ui);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    GameObject* imageObject = GameObject::Create("Badge", canvasObject->transform());
    RectTransform* rect = imageObject->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetAnchoredPosition({60.0f, 900.0f});
    rect->SetSizeDelta({80.0f, 80.0f});
    imageObject->AddComponent<Image>()->SetColor({0.0f, 1.0f, 0.0f, 1.0f});

    auto material = std::make_shared<Material>("Wall", Color::White());
    material->SetUnlit(true);
    GameObject* wall = GameObject::Create("Wall");
    wall->AddComponent<MeshRenderer>(MeshBuilder::Box(glm::vec3(1.0f, 1.0f, 0.1f)), material);
    wall->transform()->SetPosition({0.0f, 1.0f, 1.0f});
    const glm::vec3 onWall = camera->WorldToScreenPoint({0.0f, 1.0f, 0.95f});

    ScreenOverlay::Vignette vignette;
    vignette.color = {1.0f, 0.5f, 0.1f, 0.6f};
    vignette.floor = 0.1f;
    vignette.inner = 0.3f;
    vignette.outer = 1.2f;
    struct Case {
        const char* name;
        Color wash;
        bool withVignette;
    };
    const Case cases[] = {
        {"a flash", {1.0f, 0.0f, 0.0f, 0.4f}, false},
        {"a vignette", Color::Clear(), true},
        {"a flash under a vignette", {0.0f, 0.0f, 1.0f, 0.3f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetWash(c.wash);
        camera->SetVignette(c.withVignette ? vignette : ScreenOverlay::Vignette{});
        runtime.Frame(0.02);
        const ScreenOverlay& o = camera->overlay();
        const auto at = [](int x, int y) { return glm::vec2((x + 0.5f) / 270.0f - 1.0f, (y + 0.5f) / 480.0f - 1.0f); };
        const int wx = static_cast<int>(onWall.x), wy = static_cast<int>(onWall.y);
        ExpectNear(Pixel(wx, wy), o.Over(Color::White(), at(wx, wy)), 3);
        for (const auto& [x, y] : {std::pair{4, 4}, std::pair{535, 480}, std::pair{270, 20}})
            ExpectNear(Pixel(x, y), o.Over(BACKGROUND, at(x, y)), 3);
        ExpectNear(Pixel(60, 900), {0.0f, 1.0f, 0.0f, 1.0f});
    }
    runtime.RemoveSystem(&ui);
}

TEST_F(GlRendererTest, ScreenshotIsTheFramebufferTopRowFirst) {
    UiSystem ui;
    runtime.AddSystem(&ui, SystemOrder::Ui);
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>()->SetScaleMode(Canvas::ScaleMode::ConstantPixelSize);
    GameObject* imageObject = GameObject::Create("Corner", canvasObject->transform());
    RectTransform* rect = imageObject->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetAnchoredPosition({20.0f, -20.0f});
    rect->SetSizeDelta({40.0f, 40.0f});
    imageObject->AddComponent<Image>()->SetColor(Color::White());
    runtime.Frame(0.02);

    const std::string path = ::testing::TempDir() + "ringfall_screenshot_test.png";
    ASSERT_TRUE(platform.SaveScreenshot(path));
    int w = 0, h = 0, n = 0;
    std::vector<std::uint8_t> bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::uint8_t chunk[4096];
        for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
            bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(f);
    }
    stbi_uc* png =
        bytes.empty() ? nullptr : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    const stbi_uc* topLeft = png + (10 * w + 10) * 4;
    const stbi_uc* bottomLeft = png + ((h - 10) * w + 10) * 4;
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_NEAR(bottomLeft[2], BACKGROUND.b * 255.0f, 2);
    EXPECT_EQ(bottomLeft[3], 255);
    stbi_image_free(png);
    std::remove(path.c_str());
    runtime.RemoveSystem(&ui);
}

TEST_F(GlRendererTest, NothingIsDrawnWhileInTheBackground) {
    runtime.Frame(0.02);
    platform.renderer().SetSuspended(true);
    camera->SetBackgroundColor(Color::Black());
    runtime.Frame(0.02);
    std::vector<std::uint8_t> rgba;
    EXPECT_FALSE(platform.renderer().ReadPixels(0, 0, 1, 1, rgba));
    platform.renderer().SetSuspended(false);
    ExpectNear(Pixel(270, 480), BACKGROUND);
    runtime.Frame(0.02);
    ExpectNear(Pixel(270, 480), Color::Black());
}

TEST_F(GlRendererTest, ALostContextIsRebuiltOnTheNextFrame) {
    auto unlit = std::make_shared<Material>("Ring", PRESET_RED);
    unlit->SetUnlit(true);
    MakeSegment(unlit);
    runtime.Frame(0.02);
    // Same context here, so the old objects just leak into it; what matters is that drawing resumes.
    platform.renderer().OnContextLost();
    EXPECT_FALSE(platform.renderer().initialised());
    runtime.Frame(0.02);
    EXPECT_TRUE(platform.renderer().initialised());
    ExpectNear(PixelAt({0.0f, 0.0f, 1.6f}), PRESET_RED);
}

TEST_F(GlRendererTest, AFrameWithNothingToShowIsLeftUndrawnWhileTheWarmUpHasTheContext) {
    // The platform lent the context to the warm-up as it started; this first frame has no camera.
    camera->gameObject()->SetActive(false);
    runtime.Frame(0.02);
    EXPECT_FALSE(platform.renderer().drewFrame());
    platform.Present();  // nothing to swap; the warm-up keeps the context
    camera->gameObject()->SetActive(true);
    runtime.Frame(0.02);
    EXPECT_TRUE(platform.renderer().drewFrame());
    // The warm-up's triangles went into the corner of the window: the frame covers them.
    ExpectNear(Pixel(0, 0), BACKGROUND);
    ExpectNear(Pixel(2, 4), BACKGROUND);
    for (int i = 0; i < 100 && !platform.renderer().warmedUp(); ++i) runtime.Frame(0.02);
    EXPECT_TRUE(platform.renderer().warmedUp());
    // A frame without a camera once the warm-up is done is drawn (black) like any other.
    camera->gameObject()->SetActive(false);
    runtime.Frame(0.02);
    EXPECT_TRUE(platform.renderer().drewFrame());
    ExpectNear(Pixel(270, 480), Color::Black());
}

TEST_F(GlRendererTest, AFrameAfterWarmUpAllocatesNothing) {
    auto shared = std::make_shared<Material>("Ring", Color::White());
    auto obstacle = std::make_shared<Material>("Obstacle", Color(0.1f, 0.1f, 0.1f));
    auto mesh = MeshBuilder::AnnularSector(0.5f, 1.6f, 0.25f, 0.0f, 30.0f, 8);
    for (int ring = 0; ring < 6; ++ring)
        for (int part = 0; part < 12; ++part) {
            GameObject* g = GameObject::Create("Part");
            g->transform()->SetPosition({0.0f, -0.5f * ring, 0.0f});
            g->transform()->SetEulerAngles({0.0f, 30.0f * part, 0.0f});
            auto* r = g->AddComponent<MeshRenderer>(mesh, part % 4 == 0 ? obstacle : shared);
            if (part % 4) r->SetOverrideColor("_Color", Color(0.1f * ring, 0.5f, 0.9f));
        }
    for (int i = 0; i < 100 && !platform.renderer().warmedUp(); ++i) runtime.Frame(0.02);
    ASSERT_TRUE(platform.renderer().warmedUp()) << "the warm-up ends within a few frames";
    EXPECT_GT(platform.renderer().lastFrame().meshDraws, 0);
    const long before = testsupport::AllocationCount();
    for (int i = 0; i < 5; ++i) runtime.Frame(0.02);
    EXPECT_EQ(testsupport::AllocationCount(), before);
    // A flash and the fire's vignette coming on mid-run: their programs were built at start
    // and their states by the warm-up; from the frame after they come on, a frame allocates
    // nothing again.
    // (The first may still add the driver's vertex fetch for this mesh's layout of attributes,
    // which the warm-up's triangle does not share: a fraction of a millisecond.)
    ScreenOverlay::Vignette vignette;
    vignette.color = {1.0f, 0.5f, 0.1f, 0.5f};
    vignette.floor = 0.06f;
    camera->SetWash({1.0f, 1.0f, 1.0f, 0.1f});
    camera->SetVignette(vignette);
    runtime.Frame(0.02);
    const long overlaid = testsupport::AllocationCount();
    for (int i = 0; i < 5; ++i) runtime.Frame(0.02);
    EXPECT_EQ(testsupport::AllocationCount(), overlaid);
}

}  // namespace

TEST_F(GlRendererTest, AnyWindowShapeShowsTheUprightViewWholeWithTheBackdropBesideIt) {
    UiSystem ui;
    runtime.AddSystem(&ui, SystemOrder::Ui);
    // The sky: an unlit quad far behind, a child of the camera, drawn beside the view too.
    GameObject* sky = GameObject::Create("Sky", camera->transform());
    sky->transform()->SetLocalPosition({0.0f, 0.0f, 50.0f});
    auto skyMaterial = std::make_shared<Material>("Sky", PRESET_RED);
    skyMaterial->SetUnlit(true);
    sky->AddComponent<MeshRenderer>(MeshBuilder::Quad(400.0f, 100.0f), skyMaterial)->SetBackdrop(true);
    // A UI strip over the whole width of the view, at its foot (where the banner sits).
    GameObject* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* strip = GameObject::Create("Banner", canvasObject->transform());
    RectTransform* rect = strip->AddComponent<RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
    rect->SetSizeDelta({0.0f, 100.0f});
    strip->AddComponent<Image>()->SetColor(Color::White());

    struct Case {
        int width, height;  // the window
        int viewX, viewWidth;
    };
    const Case cases[] = {{960, 540, 328, 304}, {768, 1024, 96, 576}, {540, 960, 0, 540}, {400, 960, 0, 400}};
    for (const Case& c : cases) {
        // The offscreen driver keeps its drawable at the size the window opened with.
        platform.Shutdown();
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        options.presentAtFrameEnd = false;
        options.width = c.width;
        options.height = c.height;
        ASSERT_TRUE(platform.Init(options));
        runtime.Frame(0.02);
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ASSERT_EQ(Screen::windowWidth(), c.width);
        EXPECT_EQ(Screen::width(), c.viewWidth);
        EXPECT_EQ(Screen::height(), c.height);
        // The strip spans the view exactly; beside it, and above it, the sky.
        ExpectNear(Pixel(c.viewX + 1, 5), Color::White());
        ExpectNear(Pixel(c.viewX + c.viewWidth - 2, 5), Color::White());
        ExpectNear(Pixel(c.viewX + c.viewWidth / 2, c.height / 2), PRESET_RED);
        if (c.viewX > 0) {
            ExpectNear(Pixel(c.viewX - 2, 5), PRESET_RED);
            ExpectNear(Pixel(c.viewX + c.viewWidth + 1, 5), PRESET_RED);
            ExpectNear(Pixel(1, c.height - 2), PRESET_RED);
        }
    }
    // Without a backdrop the camera's background fills the window beside the view.
    sky->SetActive(false);
    runtime.Frame(0.02);
    ExpectNear(Pixel(1, 200), BACKGROUND);

    // Resized while running (dragging the border, F11): the view and the layout follow in the
    // frame the change is seen.
    SDL_SetWindowSize(platform.window().handle(), 960, 540);
    runtime.Frame(0.02);
    EXPECT_EQ(Screen::width(), 304);
    EXPECT_EQ(Screen::height(), 540);
    EXPECT_FLOAT_EQ(rect->screenRect().width, 304.0f);
    runtime.RemoveSystem(&ui);
}
