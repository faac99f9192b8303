/*
 * Checks a background that blends two colours into a texture one pixel wide and nine high, then
 * shows it through a UI image or through the vertex colours of a mesh. SetColor does the painting,
 * either called by a test or at creation when initOnCreate is set. The texture comes first: the
 * mesh is expected to match what a bilinear, clamped filter would read from it. Generation
 * counters on the texture and the mesh must rise with each repaint, since they tell the renderer
 * to upload again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "game/gameplay/GradientBackground.h"

using namespace engine;
using namespace game;

namespace {

// One step of an 8-bit channel.
constexpr float CHANNEL_STEP = 1.0f / 255.0f;

// The tolerance of one channel step absorbs the rounding of a blend to 8 bits. The channels are
// compared one by one, so a failure names the one that is off.
void ExpectColorNear(const Color& actual, const Color& expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, CHANNEL_STEP) << what;
    EXPECT_NEAR(actual.g, expected.g, CHANNEL_STEP) << what;
    EXPECT_NEAR(actual.b, expected.b, CHANNEL_STEP) << what;
    EXPECT_NEAR(actual.a, expected.a, CHANNEL_STEP) << what;
}

class GradientBackgroundTest : public ::testing::Test {
protected:
    // Builds the image and the background as a scene would: fields first, then creation.
    GradientBackground* Make(bool initOnCreate, Color start = Color::White(), Color end = Color::White()) {
        // The batch holds back activation until its end. Without it the background could run its
        // creation code before initOnCreate and the colours are set.
        runtime.BeginActivationBatch();
        GameObject* object = GameObject::Create("Background");
        image = object->AddComponent<RawImage>();
        auto* background = object->AddComponent<GradientBackground>();
        background->backgroundImage = image;
        background->initOnCreate = initOnCreate;
        background->startColor = start;
        background->endColor = end;
        runtime.EndActivationBatch();
        return background;
    }

    Runtime runtime;
    RawImage* image = nullptr;
};

}  // namespace

TEST_F(GradientBackgroundTest, MakesAOneByNineClampedBilinearTextureAtCreation) {
    // With initOnCreate off the texture is made but not painted, which is why the image has none
    // to show yet.
    GradientBackground* background = Make(false);
    ASSERT_TRUE(background->backgroundTexture);
    EXPECT_EQ(background->backgroundTexture->width(), 1);
    EXPECT_EQ(background->backgroundTexture->height(), 9);
    EXPECT_EQ(background->backgroundTexture->wrapMode(), TextureWrapMode::Clamp);
    EXPECT_EQ(background->backgroundTexture->filterMode(), FilterMode::Bilinear);
    EXPECT_FALSE(image->texture());  // not painted, so not shown yet
}

TEST_F(GradientBackgroundTest, RowKIsTheBlendAtKOverEightFromTheBottomRow) {
    GradientBackground* background = Make(false);
    const Color first(0.0f, 0.0f, 0.0f, 1.0f), last(1.0f, 1.0f, 1.0f, 1.0f);
    background->SetColor(first, last);
    const std::shared_ptr<Texture2D>& texture = background->backgroundTexture;
    EXPECT_EQ(image->texture(), texture);
    for (int k = 0; k < 9; ++k) {
        // Nine rows have eight gaps between them, so dividing by 8 puts row 0 at 0 and row 8 at
        // exactly 1; row 2 is at 0.25.
        const float t = static_cast<float>(k) / 8.0f;
        ExpectColorNear(texture->GetPixel(0, k), Color(t, t, t, 1.0f), ("row " + std::to_string(k)).c_str());
    }
    ExpectColorNear(texture->GetPixel(0, 4), Color(0.5f, 0.5f, 0.5f, 1.0f), "row 4 is the middle grey");
    // The end rows can be compared exactly, because 0 and 1 lose nothing in 8 bits.
    EXPECT_EQ(texture->GetPixel(0, 0), first);
    EXPECT_EQ(texture->GetPixel(0, 8), last);
}

TEST_F(GradientBackgroundTest, EveryChannelIsBlendedOnItsOwn) {
    GradientBackground* background = Make(false);
    background->SetColor(Color(1.0f, 0.0f, 0.2f, 0.0f), Color(0.0f, 1.0f, 0.6f, 1.0f));
    // Row 2 is at t = 0.25: red falls from 1 to 0.75, green rises to 0.25, blue is 0.2 + 0.25 *
    // 0.4 = 0.3 and alpha is 0.25.
    ExpectColorNear(background->backgroundTexture->GetPixel(0, 2), Color(0.75f, 0.25f, 0.3f, 0.25f), "row 2");
}

TEST_F(GradientBackgroundTest, InitOnCreatePaintsTheSceneColoursAndShowsThem) {
    const Color start(0.1f, 0.2f, 0.4f, 1.0f), end(0.9f, 0.6f, 0.2f, 1.0f);
    GradientBackground* background = Make(true, start, end);
    ASSERT_EQ(image->texture(), background->backgroundTexture);
    ExpectColorNear(background->backgroundTexture->GetPixel(0, 0), start, "bottom row");
    ExpectColorNear(background->backgroundTexture->GetPixel(0, 8), end, "top row");
}

TEST_F(GradientBackgroundTest, RepaintingMovesTheTextureGenerationSoTheRendererUploadsAgain) {
    // Creation has already painted white to white, so the generation taken next is that of a
    // finished picture, and the rise must come from the second painting.
    GradientBackground* background = Make(true);
    const auto before = background->backgroundTexture->generation();
    background->SetColor(Color::Black(), Color::White());
    EXPECT_GT(background->backgroundTexture->generation(), before);
}

TEST_F(GradientBackgroundTest, AMeshBehindTheWorldShowsTheFilteredTextureInItsVertexColours) {
    // Opened before the background is created, so a warning about the absent image would be
    // counted from the start: having just a mesh is a valid set-up.
    LogCapture log;
    runtime.BeginActivationBatch();
    auto* background = GameObject::Create("Sky")->AddComponent<GradientBackground>();
    background->backgroundMesh = GradientBackground::MakeMesh(4.0f, 2.0f);
    runtime.EndActivationBatch();
    // A reference to the mesh the background holds, so the checks after SetColor see whether that
    // same mesh was recoloured in place.
    const Mesh& mesh = *background->backgroundMesh;
    ASSERT_TRUE(mesh.IsValid());
    const auto generation = mesh.generation();
    const Color first(0.0f, 0.2f, 0.4f, 1.0f), last(0.8f, 1.0f, 0.6f, 1.0f);
    background->SetColor(first, last);
    EXPECT_GT(mesh.generation(), generation);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // The bilinear, clamped filter: the edge rows hold out to the edges, row centres are exact,
    // and between two centres the colour is their blend.
    const Texture2D& texture = *background->backgroundTexture;
    // The centre of row k lies at (k + 0.5) / 9: row 4 at 4.5 / 9 and row 5 at 5.5 / 9, so 5 / 9
    // is halfway between them and blends them equally. Heights 0 and 1 lie beyond the outer
    // centres and take the edge rows unchanged.
    const struct {
        float v;
        Color expected;
    } cases[] = {
        {0.0f, texture.GetPixel(0, 0)},
        {0.5f / 9.0f, texture.GetPixel(0, 0)},
        {4.5f / 9.0f, texture.GetPixel(0, 4)},
        {5.0f / 9.0f, Color::Lerp(texture.GetPixel(0, 4), texture.GetPixel(0, 5), 0.5f)},
        {1.0f, texture.GetPixel(0, 8)},
    };
    for (const auto& c : cases) ExpectColorNear(background->SampleAt(c.v), c.expected, std::to_string(c.v).c_str());

    // Every vertex carries the sample at its height, rows from the bottom edge to the top edge.
    ASSERT_EQ(mesh.colors().size(), mesh.uv().size());
    // The size check above makes index i valid in both lists. The y of a vertex's uv is the height
    // to sample at.
    for (size_t i = 0; i < mesh.uv().size(); ++i)
        ExpectColorNear(mesh.colors()[i], background->SampleAt(mesh.uv()[i].y), "vertex");
    // The mesh was made 2 high and is centred on its origin, so it reaches from -1 to 1.
    EXPECT_NEAR(mesh.bounds().min.y, -1.0f, 1e-6f);
    EXPECT_NEAR(mesh.bounds().max.y, 1.0f, 1e-6f);
    ExpectColorNear(mesh.colors().front(), first, "bottom edge");
    ExpectColorNear(mesh.colors().back(), last, "top edge");
}
