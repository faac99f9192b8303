/*
 * Checks that a keyboard press works a button as a finger would: the key going down presses it,
 * the key coming up clicks it, and anything that would block a touch blocks the key too. Each
 * simulated frame begins the input frame, changes at most one key and then runs the runtime, so
 * press and release fall into separate frames. The shared click counter is the only result the
 * tests read.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiTestSupport.h"
#include "game/ui/KeyboardTap.h"

using namespace engine;

namespace {

class KeyboardTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::MakeCanvas("Menu", 0);
        button = uitest::MakeButton("TapToPlayButton", canvas->gameObject(), {540, 960}, {1080, 1920}, &clicks);
        button->gameObject()->AddComponent<game::KeyboardTap>();
        // The panel's canvas has order 5 against 0 for the menu, and its 600 by 600 area is
        // centred on the same point as the full-size button. Once active it covers the button's
        // middle but not its edges.
        cover = uitest::MakeRect("Panel", uitest::MakeCanvas("Panels", 5)->gameObject(), {540, 960}, {600, 600})
                    ->gameObject();
        cover->AddComponent<Image>();
        cover->SetActive(false);
    }
    void TearDown() override { runtime.UnloadAll(); }

    // One frame with the key going down or up.
    void KeyFrame(KeyCode key, bool down) {
        Input::BeginFrame();
        Input::SetKey(key, down);
        runtime.Frame(0.02);
    }
    // A frame without a key change, so a key that went down earlier stays held.
    void Idle() {
        Input::BeginFrame();
        runtime.Frame(0.02);
    }

    uitest::ScreenFixture screen;
    Runtime runtime;
    Canvas* canvas = nullptr;
    Button* button = nullptr;
    GameObject* cover = nullptr;
    int clicks = 0;
};

TEST_F(KeyboardTapTest, SpaceOrEnterTapsTheButtonOnRelease) {
    for (KeyCode key : {KeyCode::Space, KeyCode::Return}) {
        clicks = 0;
        KeyFrame(key, true);
        Idle();
        EXPECT_EQ(clicks, 0) << "a button fires on release";
        KeyFrame(key, false);
        EXPECT_EQ(clicks, 1);
    }
    KeyFrame(KeyCode::Escape, true);
    KeyFrame(KeyCode::Escape, false);
    EXPECT_EQ(clicks, 1) << "other keys do nothing";
}

TEST_F(KeyboardTapTest, NothingHappensWhereAFingerCouldNotTapTheButton) {
    struct Case {
        const char* what;
        bool coveredAtPress, coveredAtRelease, interactable;
    };
    // Both moments matter: a cover at the press or at the release alone is enough to prevent the
    // click, and so is a button that is not interactable.
    const Case cases[] = {
        {"a panel over it", true, true, true},
        {"a panel over it while the key went down", true, false, true},
        {"a panel opened while the key was down", false, true, true},
        {"not interactable", false, false, false},
    };
    for (const Case& c : cases) {
        clicks = 0;
        button->SetInteractable(c.interactable);
        cover->SetActive(c.coveredAtPress);
        KeyFrame(KeyCode::Space, true);
        cover->SetActive(c.coveredAtRelease);
        KeyFrame(KeyCode::Space, false);
        EXPECT_EQ(clicks, 0) << c.what;
    }
    // With the obstacles removed the same keys click once, which shows that the zeros above came
    // from the blocking and that no stuck press was left behind.
    button->SetInteractable(true);
    cover->SetActive(false);
    KeyFrame(KeyCode::Space, true);
    KeyFrame(KeyCode::Space, false);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
