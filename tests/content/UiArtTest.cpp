#include "content/UiArt.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using content::UiArt;

namespace {

Color At(const Texture2D& t, float u, float v) {
    return t.GetPixel(static_cast<int>(u * (t.width() - 1)), static_cast<int>(v * (t.height() - 1)));
}

void ExpectColor(const Color& got, const Color& want) {
    EXPECT_NEAR(got.r, want.r, 0.01f);
    EXPECT_NEAR(got.g, want.g, 0.01f);
    EXPECT_NEAR(got.b, want.b, 0.01f);
    EXPECT_NEAR(got.a, want.a, 0.01f);
}

}  // namespace

// Pictures are painted when first drawn, most of a picture from one answer per block of
// pixels: a block wholly inside or outside a shape must come out as its pixels would, and the
// edge between them soft.
TEST(UiArtTest, PicturesArePaintedWhenFirstReadWithWholeBlocksInAndOutAndASoftEdge) {
    const Color disc{0.2f, 0.5f, 0.9f, 1.0f};
    const Color ink = Color::White();
    const std::shared_ptr<Texture2D> badge = UiArt::Badge(UiArt::Icon::Pause, disc, ink)->texture();
    const std::shared_ptr<Texture2D> circle = UiArt::Circle()->texture();
    EXPECT_FALSE(badge->painted()) << "a badge nobody has drawn yet costs no painting";
    EXPECT_FALSE(circle->painted());

    ExpectColor(At(*badge, 0.02f, 0.02f), {disc.r, disc.g, disc.b, 0.0f});  // outside the disc
    ExpectColor(At(*badge, 0.5f, 0.12f), disc);                             // on the disc, below the mark
    ExpectColor(At(*badge, 0.42f, 0.5f), ink);                              // on the pause mark's left bar
    EXPECT_TRUE(badge->painted());

    ExpectColor(At(*circle, 0.5f, 0.5f), Color::White());
    ExpectColor(At(*circle, 0.01f, 0.99f), {1.0f, 1.0f, 1.0f, 0.0f});
    // Across the rim (off the middle row, where it falls between pixel centres) the coverage
    // steps through a pixel or two between clear and full.
    const int row = circle->height() / 2 + 40;
    int between = 0;
    for (int x = 0; x < circle->width() / 2; ++x) {
        const float a = circle->GetPixel(x, row).a;
        between += a > 0.05f && a < 0.95f;
        EXPECT_EQ(circle->GetPixel(x, row).r, 1.0f) << "white pictures stay white";
    }
    EXPECT_GE(between, 1);
    EXPECT_LE(between, 2);
}
