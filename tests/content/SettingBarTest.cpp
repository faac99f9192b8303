/*
 * Loads the Game scene once for each pairing of a toggle with a stored value, then compares the
 * button's picture with the sprites held by the SpriteController, before and after one press. The
 * stored value is written before the load, so the scene starts with it.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/GameSceneFixture.h"
#include "engine/ui/Image.h"
#include "game/persistence/SettingToggle.h"
#include "game/ui/SpriteController.h"

using namespace engine;
using scenetest::GameSceneFixture;

namespace {

using SettingBarTest = GameSceneFixture;

// One stored value with the face expected on loading and after a single press.
struct FaceCase {
    int stored;  // -1: no key
    bool onAtStart;
    bool onAfterPress;
};

// Each toggle's face says what the game does with the setting (SettingToggle::IsOn), and an
// off face is a different picture from the on one.
TEST_F(SettingBarTest, EachToggleShowsItsSettingAsTheGameReadsItAndOffLooksOff) {
    // A missing key and 0 both read as on, and a press turns them off. 1 reads as off and a press
    // turns it on. 7 also reads as off, but one press leaves it off, so a press is not a plain
    // flip of the face.
    const FaceCase cases[] = {{-1, true, false}, {0, true, false}, {1, false, true}, {7, false, false}};
    struct Toggle {
        const char* button;
        const char* key;
        std::shared_ptr<Sprite> game::SpriteController::*on;
        std::shared_ptr<Sprite> game::SpriteController::*off;
    };
    // Pointers to members let one loop body pick each toggle's own pair of sprites from whichever
    // controller the fresh scene holds.
    const Toggle toggles[] = {
        {"SoundButton", "Sound", &game::SpriteController::soundOn, &game::SpriteController::soundOff},
        {"MusicButton", "BG", &game::SpriteController::musicOn, &game::SpriteController::musicOff},
        {"VibrationButton", "Vibration", &game::SpriteController::vibrationOn, &game::SpriteController::vibrationOff},
    };
    for (const Toggle& t : toggles)
        for (const FaceCase& c : cases) {
            SCOPED_TRACE(std::string(t.button) + " stored " + std::to_string(c.stored));
            // The old scene goes before the preferences are cleared, so each case starts from its
            // own stored value alone.
            runtime.UnloadAll();
            PlayerPrefs::DeleteAll();
            if (c.stored >= 0) PlayerPrefs::SetInt(t.key, c.stored);
            SetLevels(1, 4, 0);
            LoadGame();
            auto* controller = GameObject::FindObjectOfType<game::SpriteController>();
            ASSERT_NE(controller, nullptr);
            // If both faces shared one sprite, the comparisons below would pass whatever the
            // toggle showed.
            ASSERT_NE(controller->*t.on, controller->*t.off);
            ASSERT_TRUE(Click("SettingsButton"));
            Frames(1);
            // Looks the button up again on each call and gives null when it is absent, so a
            // missing button fails the comparison.
            const auto face = [&] {
                GameObject* g = Object(t.button);
                return g ? g->GetComponent<Image>()->sprite() : nullptr;
            };
            EXPECT_EQ(game::SettingToggle::IsOn(t.key), c.onAtStart);
            EXPECT_EQ(face(), c.onAtStart ? controller->*t.on : controller->*t.off);
            ASSERT_TRUE(Click(t.button));
            Frames(1);
            EXPECT_EQ(face(), c.onAfterPress ? controller->*t.on : controller->*t.off);
        }
}

}  // namespace
