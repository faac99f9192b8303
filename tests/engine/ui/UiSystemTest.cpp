/*
 * Tests the draw list that the UI system builds from canvases, images and texts. A test sets up
 * components, calls Build (or runs a frame) and reads back vertices, indices and batches; there is
 * no rendering, so the checks are on numbers. Bounds and Area reduce the list to a rectangle or a
 * sum where single vertices do not matter. The later tests cover what is kept between builds: text
 * layouts, the glyph atlas and the buffers, which should not allocate again when nothing changes.
 * Tests that need glyphs are skipped when the machine has no fonts.
 */
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "UiTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "support/AllocationCounter.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

FontLibrary& Fonts() {
    // Built on first use and shared by the tests of this file, so it outlives each fixture's UI
    // system.
    static FontLibrary fonts;
    return fonts;
}

class UiSystemTest : public ::testing::Test {
protected:
    UiSystemTest() { runtime.AddSystem(&ui, SystemOrder::Ui); }

    Image* MakeImage(glm::vec2 center, glm::vec2 size, GameObject* parent = nullptr) {
        // Without a parent the image goes on the main canvas. The centre is measured from the
        // parent's lower-left corner.
        if (!parent) parent = canvas->gameObject();
        return MakeRect("Image", parent, center, size)->gameObject()->AddComponent<Image>();
    }

    // The bounds of every vertex of the list.
    Rect Bounds() const {
        // Meaningful only for a list with vertices: an empty one leaves the starting extremes and
        // gives a negative size.
        const auto& v = ui.drawList().vertices();
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (const UiVertex& x : v) {
            lo = glm::min(lo, x.position);
            hi = glm::max(hi, x.position);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Sum of the triangles' areas.
    float Area() const {
        const auto& v = ui.drawList().vertices();
        const auto& idx = ui.drawList().indices();
        float area = 0.0f;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const glm::vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            // Half the cross product of two edges, made positive so that winding does not matter.
            // Overlapping triangles count twice, so the sum also shows pieces drawn over each
            // other.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }

    uitest::ScreenFixture screen;
    Runtime runtime;
    UiSystem ui{Fonts()};
    // Made after the members above it, so the screen and the runtime exist before the canvas does.
    Canvas* canvas = MakeCanvas();
};

}  // namespace

TEST_F(UiSystemTest, LinearFillsClipTheQuadAndItsUvFromTheOrigin) {
    // uv are fractions of the sprite's own rectangle, v down from its top edge.
    auto texture = std::make_shared<Texture2D>(200, 100);
    // The sprite is the right half of its texture. The expected uv still run from 0 to 1, which
    // shows that they belong to the sprite and not to the texture.
    auto sprite = std::make_shared<Sprite>(texture, SpriteRect{100, 0, 100, 100});
    // The image covers 100 to 300 across and 100 to 200 up. Half from the left keeps x 100 to 200
    // and u 0 to 0.5. Half from the bottom keeps y 100 to 150, and since v runs downwards that is
    // v 0.5 to 1.
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        Rect expected;
        glm::vec2 uvTopLeft, uvBottomRight;
    } cases[] = {
        {"left", Image::FillMethod::Horizontal, Image::ORIGIN_LEFT, {100, 100, 100, 100}, {0, 0}, {0.5f, 1}},
        {"right", Image::FillMethod::Horizontal, Image::ORIGIN_RIGHT, {200, 100, 100, 100}, {0.5f, 0}, {1, 1}},
        {"bottom", Image::FillMethod::Vertical, Image::ORIGIN_BOTTOM, {100, 100, 200, 50}, {0, 0.5f}, {1, 1}},
        {"top", Image::FillMethod::Vertical, Image::ORIGIN_TOP, {100, 150, 200, 50}, {0, 0}, {1, 0.5f}},
    };
    Image* image = MakeImage({200, 150}, {200, 100});
    image->SetSprite(sprite);
    image->SetType(Image::Type::Filled);
    image->SetFillAmount(0.5f);
    for (const Case& c : cases) {
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        ui.Build();
        // An assertion, because the checks below index vertices 1 and 3.
        ASSERT_EQ(ui.drawList().vertices().size(), 4u) << c.name;
        const Rect r = Bounds();
        EXPECT_EQ(r, c.expected) << c.name;
        // Vertex 1 is the top-left corner, vertex 3 the bottom-right one.
        EXPECT_EQ(ui.drawList().vertices()[1].uv, c.uvTopLeft) << c.name;
        EXPECT_EQ(ui.drawList().vertices()[3].uv, c.uvBottomRight) << c.name;
        ASSERT_EQ(ui.drawList().batches().size(), 1u);
        EXPECT_EQ(ui.drawList().batches()[0].texture, UiTexture::Of(sprite.get())) << c.name;
    }
    image->SetFillAmount(0.0f);
    ui.Build();
    EXPECT_TRUE(ui.drawList().empty()) << "an empty fill draws nothing";
    // Amounts above 1 are clamped when they are set, not when the image is drawn.
    image->SetFillAmount(3.0f);
    EXPECT_EQ(image->fillAmount(), 1.0f);
}

TEST_F(UiSystemTest, PreserveAspectAndSlicedSpritesKeepTheirProportions) {
    auto texture = std::make_shared<Texture2D>(40, 20);
    auto wide = std::make_shared<Sprite>(texture, SpriteRect{0, 0, 40, 20});
    Image* image = MakeImage({300, 300}, {200, 200});
    image->SetSprite(wide);
    image->SetPreserveAspect(true);
    ui.Build();
    // The 40 x 20 sprite grows five times to fit the width, giving 200 x 100 and leaving 50 free
    // below and above.
    EXPECT_EQ(Bounds(), (Rect{200, 250, 200, 100})) << "2:1 sprite centred in a square";

    auto framed =
        std::make_shared<Sprite>(texture, SpriteRect{0, 0, 40, 20}, glm::vec2(0.5f), 100.0f, glm::vec4(10, 5, 10, 5));
    // Switched off again, or the sliced image would be fitted to 200 x 100 instead of filling the
    // square.
    image->SetPreserveAspect(false);
    image->SetSprite(framed);
    image->SetType(Image::Type::Sliced);
    ui.Build();
    const auto& v = ui.drawList().vertices();
    // The borders cut the image into three columns and three rows, each patch a quad with four
    // vertices of its own.
    ASSERT_EQ(v.size(), 9u * 4u);
    EXPECT_EQ(v[0].position, glm::vec2(200, 200));
    EXPECT_EQ(v[2].position, glm::vec2(210, 205)) << "the lower-left corner stays 10 x 5";
    // Vertex 2 is the upper-right corner of the first patch: u is 10 / 40, and v is 1 - 5 / 20
    // because it counts from the top.
    EXPECT_EQ(v[2].uv, glm::vec2(0.25f, 0.75f));
    EXPECT_EQ(Bounds(), (Rect{200, 200, 200, 200}));
}

TEST_F(UiSystemTest, RadialFillCoversTheFilledShareOfTheRect) {
    Image* image = MakeImage({300, 300}, {400, 200});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    for (int origin = 0; origin < 4; ++origin) {
        // The fills are multiples of an eighth, where the sweep ends on a corner or in the middle
        // of a side. On this wide rect an eighth from the top is the triangle up to the corner,
        // 200 x 100 / 2 = 10000, which is the expected share of 80000. A sweep by true angle would
        // stop short of the corner at 45 degrees and cover too little.
        for (float fill : {0.125f, 0.25f, 0.375f, 0.5f, 0.75f, 0.875f, 1.0f}) {
            image->SetFillOrigin(origin);
            image->SetFillAmount(fill);
            ui.Build();
            EXPECT_NEAR(Area(), 400.0f * 200.0f * fill, 1.0f) << "origin " << origin << " fill " << fill;
        }
    }
    // A quarter from the top, clockwise, is the upper-right quarter of the rect.
    image->SetFillOrigin(Image::RADIAL_TOP);
    image->SetFillAmount(0.25f);
    ui.Build();
    EXPECT_EQ(Bounds(), (Rect{300, 300, 200, 100}));
    // The same quarter turned the other way is its mirror image, to the left of the centre line at
    // x = 300.
    image->SetFillClockwise(false);
    ui.Build();
    EXPECT_EQ(Bounds(), (Rect{100, 300, 200, 100}));
}

TEST_F(UiSystemTest, DrawOrderColoursAndBatches) {
    // Created and filled before the main canvas gets its images, so its last place in the list can
    // only come from the sorting order.
    Canvas* top = MakeCanvas("Top", 1);
    Image* overlay = MakeImage({50, 50}, {10, 10}, top->gameObject());
    overlay->SetColor({0, 0, 1, 1});
    Image* parent = MakeImage({50, 50}, {100, 100});
    parent->SetColor({1, 0, 0, 1});
    Image* child = MakeImage({10, 10}, {10, 10}, parent->gameObject());
    child->SetColor({0, 1, 0, 0.5f});
    CanvasGroup* group = parent->gameObject()->AddComponent<CanvasGroup>();
    group->SetAlpha(0.5f);
    // No target graphic is set, yet the tint is expected on the Image of the same object.
    Button* button = parent->gameObject()->AddComponent<Button>();

    ui.Build();
    const auto& v = ui.drawList().vertices();
    // Three quads with four vertices each: the parent starts at 0, the child at 4 and the overlay
    // at 8. The child's alpha is its own 0.5 times the group's 0.5.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].color, (Color{1, 0, 0, 0.5f})) << "parent first, faded by its group";
    EXPECT_EQ(v[4].color, (Color{0, 1, 0, 0.25f})) << "then its child";
    EXPECT_EQ(v[8].color, (Color{0, 0, 1, 1})) << "the higher canvas last";
    ASSERT_EQ(ui.drawList().batches().size(), 1u) << "solid quads share a batch";
    EXPECT_EQ(ui.drawList().batches()[0].indexCount, 18u);

    button->SetInteractable(false);
    ui.Build();
    const Color disabled = button->colors().disabledColor;
    // The image is pure red, so the tint survives only in the red channel, and its alpha is halved
    // by the group as before.
    EXPECT_EQ(ui.drawList().vertices()[0].color, (Color{disabled.r, 0, 0, disabled.a * 0.5f}))
        << "the disabled tint multiplies onto the target graphic";

    child->gameObject()->SetActive(false);
    // This stops the parent's Image alone, while the line above takes out the child's whole
    // object. What is left is the overlay's single quad.
    parent->SetEnabled(false);
    ui.Build();
    EXPECT_EQ(ui.drawList().vertices().size(), 4u) << "disabled graphics and inactive objects draw nothing";
}

TEST_F(UiSystemTest, RawImageDrawsItsUvRect) {
    RawImage* raw = MakeRect("Raw", canvas->gameObject(), {100, 100}, {50, 50})->gameObject()->AddComponent<RawImage>();
    // The rect's top is at 0.5 + 0.25 = 0.75 from below, which is v 0.25 from above; its bottom at
    // 0.5 stays 0.5.
    raw->SetUvRect({0.25f, 0.5f, 0.5f, 0.25f});
    ui.Build();
    ASSERT_EQ(ui.drawList().vertices().size(), 4u);
    // uvRect counts up from the bottom; the draw list's v runs down from the top.
    EXPECT_EQ(ui.drawList().vertices()[1].uv, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(ui.drawList().vertices()[3].uv, glm::vec2(0.75f, 0.5f));
    EXPECT_EQ(ui.drawList().batches()[0].texture.kind, UiTextureKind::Solid) << "no texture yet";
}

TEST_F(UiSystemTest, ATextDrawsGlyphQuadsInsideItsRectAndLaysOutOnlyOnChange) {
    if (!Fonts().HasFonts()) GTEST_SKIP() << "no fonts on this machine";
    Screen::SetSize(540, 960);
    RectTransform* rt = MakeRect("Score", canvas->gameObject(), {540, 960}, {600, 200});
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->SetText("Score 1234");
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 0, 1});
    ui.Build();

    const Rect box = rt->screenRect();
    // At scale 0.5 the centre is (270, 480) and the size 300 x 100, so the corner is at (120,
    // 430).
    EXPECT_EQ(box, (Rect{120, 430, 300, 100})) << "half-size screen";
    const auto& v = ui.drawList().vertices();
    ASSERT_EQ(v.size(), 4u * 9u) << "one quad per visible glyph (the space draws nothing)";
    const Rect ink = Bounds();
    EXPECT_GE(ink.x, box.x);
    EXPECT_LE(ink.x + ink.width, box.x + box.width);
    EXPECT_GE(ink.y, box.y);
    EXPECT_LE(ink.y + ink.height, box.y + box.height);
    // The tolerance leaves room for the blank space on the sides of the outer glyphs, since the
    // ink is measured here and not the line's width.
    EXPECT_NEAR(ink.center().x, box.center().x, 6.0f) << "centred";
    EXPECT_LE(text->lastLayout().pixelSize, 40) << "80 canvas units at scale 0.5";
    EXPECT_EQ(v[0].color, (Color{1, 1, 0, 1}));
    for (const UiBatch& b : ui.drawList().batches()) EXPECT_EQ(b.texture.kind, UiTextureKind::GlyphPage);
    EXPECT_EQ(ui.drawList().glyphAtlas(), ui.glyphAtlas());

    // Moving reuses the layout; new text or a new size lays out again, once.
    rt->SetAnchoredPosition({500, 900});
    ui.Build();
    ui.Build();
    EXPECT_EQ(text->layoutCount(), 1);
    text->SetText("Score 1234");
    ui.Build();
    EXPECT_EQ(text->layoutCount(), 1) << "the same text is no change";
    text->SetText("Score 99");
    // Built twice, so that a layout repeated in every build would show up in the count.
    ui.Build();
    ui.Build();
    EXPECT_EQ(text->layoutCount(), 2);
    // A different width can change where lines break, so a resize has to lay out again, unlike a
    // move.
    rt->SetSizeDelta({300, 200});
    ui.Build();
    EXPECT_EQ(text->layoutCount(), 3);
}

TEST_F(UiSystemTest, ATextDrawnScaledKeepsItsLayoutAndScalesItsGlyphsAboutThePivot) {
    if (!Fonts().HasFonts()) GTEST_SKIP() << "no fonts on this machine";
    Screen::SetSize(540, 960);
    RectTransform* rt = MakeRect("Pop", canvas->gameObject(), {540, 960}, {400, 160});
    Text* text = rt->gameObject()->AddComponent<Text>();
    text->SetText("x12");
    text->SetFontSize(80);
    text->SetAlignment(TextAnchor::MiddleCenter);
    // In this mode the scale is applied to finished glyph quads instead of going into the font
    // size.
    text->SetDrawnScaled(true);
    ui.Build();
    const Rect still = Bounds();
    const int pixelSize = text->lastLayout().pixelSize;

    for (float scale : {0.4f, 1.37f, 2.0f}) {
        SCOPED_TRACE(scale);
        // The scale is set, not multiplied, so each pass compares with the unscaled bounds taken
        // before the loop.
        rt->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
        ui.Build();
        EXPECT_EQ(text->layoutCount(), 1) << "no new layout, no glyphs of a new size";
        EXPECT_EQ(text->lastLayout().pixelSize, pixelSize);
        const Rect ink = Bounds();
        EXPECT_NEAR(ink.width, still.width * scale, 1e-3f);
        EXPECT_NEAR(ink.height, still.height * scale, 1e-3f);
        // The pivot is at (270, 480) in pixels. The ink's centre may be slightly off it, and that
        // offset must grow with the scale: 2 pixels at scale 2 become 4.
        EXPECT_NEAR(ink.center().x, 270.0f + (still.center().x - 270.0f) * scale, 1e-3f) << "about the pivot";
        EXPECT_NEAR(ink.center().y, 480.0f + (still.center().y - 480.0f) * scale, 1e-3f);
    }
    // A plain text lays out again at the new size.
    text->SetDrawnScaled(false);
    ui.Build();
    // The object still has the last scale, 2, so turning the mode off asks for larger glyphs
    // without any other change.
    EXPECT_EQ(text->layoutCount(), 2);
    EXPECT_GT(text->lastLayout().pixelSize, pixelSize);
}

TEST_F(UiSystemTest, ATextShadowIsItsOwnGlyphsShiftedUnderItWithTheTextsAlpha) {
    if (!Fonts().HasFonts()) GTEST_SKIP() << "no fonts on this machine";
    Screen::SetSize(540, 960);
    Text* text = MakeRect("Label", canvas->gameObject(), {540, 960}, {400, 160})->gameObject()->AddComponent<Text>();
    text->SetText("+1");
    text->SetFontSize(80);
    text->SetColor({1, 1, 1, 0.5f});
    ui.Build();
    // Kept as a count, since the next build rewrites the list.
    const size_t glyphs = ui.drawList().vertices().size();
    ASSERT_GT(glyphs, 0u);

    text->SetShadow({0, 0, 0, 0.6f}, {10.0f, -20.0f});  // canvas units: 5 and -10 pixels here
    ui.Build();
    const auto& v = ui.drawList().vertices();
    ASSERT_EQ(v.size(), 2 * glyphs) << "the shadow draws first, from the same glyphs";
    EXPECT_EQ(text->layoutCount(), 1) << "a shadow is no new layout";
    for (size_t i = 0; i < glyphs; ++i) {
        // The first half of the list is the shadow and the second half the text, glyph for glyph.
        // Negative y is downwards, and equal uv mean that no extra glyphs were needed.
        EXPECT_EQ(v[i].position, v[glyphs + i].position + glm::vec2(5.0f, -10.0f));
        EXPECT_EQ(v[i].uv, v[glyphs + i].uv);
        // The shadow's own alpha of 0.6 is multiplied by the text's 0.5.
        EXPECT_FLOAT_EQ(v[i].color.a, 0.3f) << "the shadow fades with the text";
    }
}

TEST_F(UiSystemTest, AFrameLikeTheLastAllocatesNothing) {
    for (int i = 0; i < 20; ++i) {
        Image* image = MakeImage({20.0f + i * 40.0f, 100}, {30, 30});
        // Every third image is a radial fill, so the path that makes a varying number of triangles
        // is measured along with plain quads.
        if (i % 3 == 0) {
            image->SetType(Image::Type::Filled);
            image->SetFillMethod(Image::FillMethod::Radial360);
            image->SetFillAmount(0.3f);
        }
    }
    Text* text = nullptr;
    // Without fonts the test still runs and measures the images alone.
    if (Fonts().HasFonts()) {
        text = MakeRect("Label", canvas->gameObject(), {540, 600}, {800, 200})->gameObject()->AddComponent<Text>();
        text->SetText("Level 12");
        text->SetFontSize(60);
    }
    // These frames are the warm-up: buffers may grow and the fonts may start here, before the
    // counter is read.
    runtime.Frame(0.02);
    runtime.Frame(0.02);
    const long before = testsupport::AllocationCount();
    // Build is called directly, so allocations elsewhere in a runtime frame do not count, and no
    // check stands between the two readings because it could allocate itself.
    ui.Build();
    ui.Build();
    EXPECT_EQ(testsupport::AllocationCount(), before);
    // Guards against passing only because nothing was drawn.
    EXPECT_FALSE(ui.drawList().empty());
}

namespace {

std::shared_ptr<Sprite> Picture(const char* name, Color color, TextureWrapMode wrap) {
    auto texture = std::make_shared<Texture2D>(4, 2, name);
    texture->SetWrapMode(wrap);
    // The alpha rises in steps of an eighth from 0 to 7/8, different for each texel, so a flipped
    // or shifted copy cannot match by chance.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, {color.r, color.g, color.b, (x + 4 * y) / 8.0f});
    return Sprite::FromTexture(texture);
}

}  // namespace

// Small solid quads and white, clamped pictures draw from the glyph pages once the UI has an
// atlas, so that they share the text's batch; the atlas holds the picture's alpha where their
// uv point. Coloured, repeating and cut-out pictures keep their own textures, and a large
// solid quad its own batch.
TEST_F(UiSystemTest, SolidQuadsAndWhitePicturesShareTheTextsBatch) {
    // The list follows the order in which the objects are made below, and that order decides the
    // batch numbers and vertex offsets checked at the end.
    if (!Fonts().HasFonts()) GTEST_SKIP() << "no fonts on this machine";
    Text* text = MakeRect("Label", canvas->gameObject(), {300, 300}, {400, 100})->gameObject()->AddComponent<Text>();
    text->SetText("Hi");
    text->SetFontSize(40);
    MakeImage({100, 100}, {20, 20});  // solid
    const auto white = Picture("White", Color::White(), TextureWrapMode::Clamp);
    MakeImage({200, 100}, {40, 20})->SetSprite(white);
    const auto coloured = Picture("Red", Color(1, 0, 0, 1), TextureWrapMode::Clamp);
    const auto repeating = Picture("Tiles", Color::White(), TextureWrapMode::Repeat);
    // Shares the white texture but shows only a 2 x 2 part of it, so it differs from the white
    // picture in its rectangle alone.
    const auto cut = std::make_shared<Sprite>(white->texture(), SpriteRect{0, 0, 2, 2});
    for (const auto& own : {coloured, repeating, cut}) MakeImage({300, 100}, {20, 20})->SetSprite(own);
    MakeImage({270, 480}, {540, 960});  // a veil over the screen: solid, drawn without a texture
    runtime.Frame(0.02);  // the first text starts the fonts and the atlas
    // Builds once more now that the atlas exists, so the quads made before or beside the text can
    // use its page.
    ui.Build();

    const auto& batches = ui.drawList().batches();
    // One shared batch, three for the pictures with their own textures, and one for the veil.
    ASSERT_EQ(batches.size(), 5u);
    EXPECT_EQ(batches[4].texture.kind, UiTextureKind::Solid);
    EXPECT_EQ(batches[0].texture.kind, UiTextureKind::GlyphPage);
    EXPECT_EQ(batches[0].indexCount, 6u * 4u) << "two glyphs, the solid quad and the white picture";
    EXPECT_EQ(batches[1].texture, UiTexture::Of(coloured.get()));
    EXPECT_EQ(batches[2].texture, UiTexture::Of(repeating.get()));
    EXPECT_EQ(batches[3].texture, UiTexture::Of(cut.get()));

    const GlyphAtlas& atlas = *ui.glyphAtlas();
    const std::uint8_t* page = atlas.Pixels(batches[0].texture.glyphPage);
    auto alphaAt = [&](glm::vec2 uv) {
        // The page is one byte per texel, row by row. The cast cuts down to the texel that
        // contains the uv.
        const int x = static_cast<int>(uv.x * atlas.PageSize()), y = static_cast<int>(uv.y * atlas.PageSize());
        return page[y * atlas.PageSize() + x];
    };
    const auto& v = ui.drawList().vertices();
    // Two glyphs of four vertices come first, then the solid quad's four, then the picture.
    const size_t solid = 8, picture = 12;  // after the two glyph quads
    EXPECT_EQ(alphaAt(v[solid].uv), 255);
    // Upper left (uv 0, 0) is the texture's top row, first texel; lower right its bottom row, last.
    EXPECT_EQ(alphaAt(v[picture + 1].uv), white->texture()->pixelData()[(4 * 1 + 0) * 4 + 3]);
    // The corner's uv lies on the far edge of the last texel, where the cast would pick the
    // neighbour. Half a texel back falls inside it.
    const glm::vec2 lowerRight = v[picture + 3].uv - glm::vec2(0.5f / atlas.PageSize());
    // The index is (width 4 * row + column) * 4 bytes, plus 3 for alpha. Row 0 is the bottom row,
    // so its last texel was set to 3 / 8.
    EXPECT_EQ(alphaAt(lowerRight), white->texture()->pixelData()[(4 * 0 + 3) * 4 + 3]);
}
