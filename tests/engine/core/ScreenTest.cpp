/*
 * Checks how Screen fits an upright 9:16 view into a window and how it clips the safe area to that
 * view. Both tests walk a table, push the inputs into Screen's static state and compare the
 * results. Because that state outlives a test, a guard object puts it back.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"

using namespace engine;

namespace {

// Restores the shared Screen state from its destructor, so the next test starts from 540 x 960
// even when this one returns early.
struct ScreenReset {
    ~ScreenReset() {
        Screen::SetSize(540, 960);
        Screen::SetSafeArea({});
    }
};

}  // namespace

TEST(ScreenTest, TheUprightViewIsFittedInsideAnyWindowShape) {
    ScreenReset reset;
    struct Case {
        int windowWidth, windowHeight;
        ScreenRect view;
    };
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},  // 9:16 exactly: the view is the window
        {1080, 1920, {0, 0, 1080, 1920}},
        {1080, 2400, {0, 0, 1080, 2400}},   // narrower than 9:16: the window's own shape
        {960, 540, {328, 0, 304, 540}},     // landscape: 303.75 rounds to 304, centred
        {768, 1024, {96, 0, 576, 1024}},    // 3:4
        {1920, 1080, {656, 0, 608, 1080}},  // full screen on a 16:9 display
        {541, 960, {0, 0, 540, 960}},       // one pixel wider: the odd pixel goes right
        {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.windowWidth, c.windowHeight);
        EXPECT_EQ(Screen::view(), c.view) << c.windowWidth << " x " << c.windowHeight;
        EXPECT_EQ(Screen::width(), static_cast<int>(c.view.width));
        EXPECT_EQ(Screen::height(), static_cast<int>(c.view.height));
        EXPECT_EQ(Screen::windowWidth(), c.windowWidth);
        // Comparing widths is enough here because in these cases the view has the window's full
        // height.
        EXPECT_EQ(Screen::viewIsWindow(), c.view.width == c.windowWidth);
    }
}

TEST(ScreenTest, TheSafeAreaIsWhatOfTheWindowsLiesInTheViewInViewPixels) {
    ScreenReset reset;
    struct Case {
        const char* name;
        int windowWidth, windowHeight;
        ScreenRect windowSafeArea;
        ScreenRect expected;
    };
    const Case cases[] = {
        {"none set: the whole view", 960, 540, {}, {0, 0, 304, 540}},
        {"a phone's notch and home bar", 1080, 2400, {0, 100, 1080, 2100}, {0, 100, 1080, 2100}},
        {"a landscape notch beside the view", 2400, 1080, {100, 0, 2300, 1080}, {0, 0, 608, 1080}},
        {"a notch reaching into the view", 700, 1080, {80, 0, 620, 1080}, {34, 0, 574, 1080}},
        {"a home bar under the view", 960, 540, {0, 30, 960, 510}, {0, 30, 304, 510}},
        {"nothing of it in the view", 960, 540, {0, 0, 100, 540}, {0, 0, 304, 540}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.windowWidth, c.windowHeight);
        Screen::SetSafeArea(c.windowSafeArea);
        EXPECT_EQ(Screen::safeArea(), c.expected) << c.name;
    }
}
