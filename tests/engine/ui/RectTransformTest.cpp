/*
 * Tests how anchors, pivot, position, size and scale turn into screen pixels. Rects are placed on
 * a canvas, the screen size or safe area is set, and the resulting screen rect is compared with
 * hand-worked numbers. Screen size is shared state, so tests that depend on a particular one set
 * it themselves before reading a rect.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

struct LayoutCase {
    const char* name;
    // Anchors and pivot are fractions, of the parent and of the rect itself. The anchored position
    // leads from the anchors to the pivot, and the size delta is added to the span between the
    // anchors.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;  // screen pixels on a 1080 x 1920 screen
};

class RectTransformTest : public ::testing::Test {
protected:
    uitest::ScreenFixture screen;
    Runtime runtime;
};

void ExpectRectNear(const Rect& actual, const Rect& expected, const char* label) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << label;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << label;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label;
}

}  // namespace

TEST_F(RectTransformTest, AnchorsAndPivotPlaceTheRectAtFullAndHalfResolution) {
    // Top-left case: the anchor is (0, 1920), the pivot lands on (20, 1890), and 50 units of
    // height put the bottom edge at 1840. Stretch case: the span of 1080 x 1920 less (100, 200) is
    // 980 x 1720, which leaves 50 and 100 on each side.
    const LayoutCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -30}, {100, 50}, {20, 1840, 100, 50}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {300, 200}, {770, 10, 300, 200}},
        {"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -200}, {50, 100, 980, 1720}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 120}, {0, 1760, 1080, 120}},
    };
    Canvas* canvas = uitest::MakeCanvas();
    for (const LayoutCase& c : cases) {
        RectTransform* rt = uitest::MakeRect(c.name, canvas->gameObject(), {}, {});
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchoredPosition);
        rt->SetSizeDelta(c.sizeDelta);

        // Set again on each pass, because the previous case left the screen at half size.
        Screen::SetSize(1080, 1920);
        ExpectRectNear(rt->screenRect(), c.expected, c.name);
        // The local rect is measured from the pivot in canvas units: a centred width of 200 starts
        // at -100. It is kept to show that the resolution does not alter it.
        const Rect local = rt->rect();
        EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 1e-3f) << c.name;

        // Half the pixels, the same canvas units: everything halves.
        Screen::SetSize(540, 960);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
        const Rect half{c.expected.x * 0.5f, c.expected.y * 0.5f, c.expected.width * 0.5f, c.expected.height * 0.5f};
        ExpectRectNear(rt->screenRect(), half, c.name);
        ExpectRectNear(rt->rect(), local, c.name);
    }
}

TEST_F(RectTransformTest, ScaleFactorMatchesWidthHeightOrABlendInLogSpace) {
    // The last row blends a width ratio of 0.5 with a height ratio of 1. Their base-2 logs are -1
    // and 0, the middle is -0.5, and 2 to that power is 0.7071; a plain average would give 0.75.
    struct Case {
        int width, height;
        float match, expected;
    } cases[] = {
        {1080, 1920, 0.0f, 1.0f},  {540, 960, 1.0f, 0.5f},         {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f}, {540, 1920, 0.5f, 0.70710678f},
    };
    Canvas* canvas = uitest::MakeCanvas();
    for (const Case& c : cases) {
        Screen::SetSize(c.width, c.height);
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-5f) << c.width << "x" << c.height << " match " << c.match;
    }
}

TEST_F(RectTransformTest, StretchAnchorsSetFromTheSafeAreaCoverExactlyTheSafeArea) {
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea({0, 100, 1080, 2100});
    Canvas* canvas = uitest::MakeCanvas();
    RectTransform* panel = uitest::MakeRect("SafePanel", canvas->gameObject(), {}, {});
    // Stretching leaves no insets, so the rect is exactly what the anchors span: from 100 / 2400 =
    // 0.0416667 to 2200 / 2400 = 0.9166667.
    panel->StretchToParent();
    const ScreenRect r = Screen::safeArea();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    panel->SetAnchors({r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h});
    EXPECT_NEAR(panel->anchorMin().y, 0.0416667f, 1e-6f);
    EXPECT_NEAR(panel->anchorMax().y, 0.9166667f, 1e-6f);

    ExpectRectNear(panel->screenRect(), {0, 100, 1080, 2100}, "safe panel");
    // A child pinned to the panel's top edge stays under the notch line.
    RectTransform* bar = uitest::MakeRect("TopBar", panel->gameObject(), {}, {});
    bar->SetAnchors({0, 1}, {1, 1});
    bar->SetPivot({0.5f, 1});
    // Anchored along the panel's top edge at 2200 with its pivot on top, the bar hangs 150 down to
    // 2050.
    bar->SetSizeDelta({0, 150});
    ExpectRectNear(bar->screenRect(), {0, 2050, 1080, 150}, "top bar");
}

TEST_F(RectTransformTest, LocalScaleScalesAboutThePivotAndCarriesToChildren) {
    Canvas* canvas = uitest::MakeCanvas();
    RectTransform* parent = uitest::MakeRect("Parent", canvas->gameObject(), {540, 960}, {200, 200});
    // The pivot is the centre, so (540, 960) stays put while the width doubles to 400 and the
    // height halves to 100.
    parent->transform()->SetLocalScale({2.0f, 0.5f, 1.0f});
    ExpectRectNear(parent->screenRect(), {340, 910, 400, 100}, "scaled parent");

    RectTransform* child = uitest::MakeRect("Child", parent->gameObject(), {50, 50}, {20, 20});
    // Parent's lower-left corner is (340, 910); the child's centre 50 units in, scaled (2, 0.5).
    ExpectRectNear(child->screenRect(), {340 + 80, 910 + 20, 40, 10}, "child");
    // Corner 0 is the lower left and corner 2 the one diagonally opposite.
    const auto corners = child->GetScreenCorners();
    EXPECT_EQ(corners[0], glm::vec2(420, 930));
    EXPECT_EQ(corners[2], glm::vec2(460, 940));

    // The screen point has to be taken back through the parent's scale: (600 - 340) / 2 = 130
    // units across and (1000 - 910) / 0.5 = 180 up.
    child->SetPivotScreenPosition({600, 1000});
    EXPECT_NEAR(child->screenRect().center().x, 600.0f, 1e-3f);
    EXPECT_NEAR(child->screenRect().center().y, 1000.0f, 1e-3f);
}
