#include "engine/render/ScreenOverlay.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

ScreenOverlay Fire() {
    ScreenOverlay o;
    o.vignette.color = {1.0f, 0.5f, 0.1f, 0.5f};
    o.vignette.floor = 0.06f;
    o.vignette.inner = 0.4f;
    o.vignette.outer = 1.3f;
    o.vignette.scale = {1.0f, 0.85f};
    o.vignette.offset = {0.0f, 0.12f};
    return o;
}

}  // namespace

// The renderer mixes the floor into the world's shaders and draws the edge as a layer over
// them: the two must give the vignette's strength everywhere, and the middle must add nothing,
// or the grid's middle cells would not be left out.
TEST(ScreenOverlayTest, TheFloorThenTheEdgeLayerGiveTheVignetteEverywhere) {
    const ScreenOverlay o = Fire();
    struct Case {
        glm::vec2 p;
        float strength;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, 0.5f * 0.06f},           // inside the inner radius: the floor
        {{0.3f, -0.2f}, 0.5f * 0.06f},
        {{0.0f, 1.0f}, 0.357f},                 // radius 0.97 at the top: t 0.633, smoothed 0.695
        {{1.0f, 1.0f}, 0.5f},                   // past the outer radius: all of it
        {{3.0f, 3.0f}, 0.5f},                   // beyond the view: the edge's value
        {{-1.0f, -1.0f}, 0.494f},               // radius 1.24: t 0.931, smoothed 0.986
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << ", " << c.p.y);
        EXPECT_NEAR(o.VignetteAt(c.p), c.strength, 0.01f);
        const float f = o.VignetteFloor(), e = o.VignetteEdgeAt(c.p);
        EXPECT_NEAR(f + (1.0f - f) * e, o.VignetteAt(c.p), 1e-5f);
    }
    EXPECT_EQ(o.VignetteEdgeAt({0.1f, 0.0f}), 0.0f);
}

TEST(ScreenOverlayTest, AClearOverlayShowsNothingAndAWashLiesUnderTheVignette) {
    ScreenOverlay o;
    EXPECT_FALSE(o.shown());
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    const Color same = o.Over(grey, {0.9f, 0.9f});
    EXPECT_FLOAT_EQ(same.r, 0.5f);

    o.wash = {1.0f, 0.0f, 0.0f, 0.5f};
    o.vignette.color = {0.0f, 0.0f, 1.0f, 1.0f};
    o.vignette.floor = 0.5f;  // half the vignette's blue everywhere, over half red
    EXPECT_TRUE(o.shown());
    const Color c = o.Over(grey, {0.0f, 0.0f});
    EXPECT_NEAR(c.r, 0.375f, 1e-5f);
    EXPECT_NEAR(c.g, 0.125f, 1e-5f);
    EXPECT_NEAR(c.b, 0.625f, 1e-5f);
    EXPECT_EQ(c.a, 1.0f);
}
