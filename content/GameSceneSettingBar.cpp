#include <array>

#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/PrefsKeys.h"
#include "game/persistence/SettingToggle.h"
#include "game/ui/SpriteController.h"
#include "game/ui/UIController.h"

// The settings bar that rises over the main menu's settings button: a toggle a row, and at
// its foot the button that opens the full settings panel.

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

namespace {

// One toggle of the bar: its button, its two pictures and the SpriteController's slots for them.
struct Toggle {
    const char* name;
    const char* key;
    Icon on;
    Icon off;
    Ref<Button> game::SpriteController::*button;
    std::shared_ptr<Sprite> game::SpriteController::*onSprite;
    std::shared_ptr<Sprite> game::SpriteController::*offSprite;
    void (game::SpriteController::*flip)();
};

// Top to bottom.
const std::array<Toggle, 3> TOGGLES{{
    {"SoundButton", game::PrefsKeys::SOUND, Icon::SoundOn, Icon::SoundOff, &game::SpriteController::Sound,
     &game::SpriteController::soundOn, &game::SpriteController::soundOff, &game::SpriteController::soundSpriteChange},
    {"MusicButton", game::PrefsKeys::MUSIC, Icon::MusicOn, Icon::MusicOff, &game::SpriteController::Music,
     &game::SpriteController::musicOn, &game::SpriteController::musicOff, &game::SpriteController::MusicSpriteChange},
    {"VibrationButton", game::PrefsKeys::VIBRATION, Icon::VibrationOn, Icon::VibrationOff,
     &game::SpriteController::Vibration, &game::SpriteController::vibrationOn, &game::SpriteController::vibrationOff,
     &game::SpriteController::VibrationSpriteChange},
}};

constexpr float BAR_WIDTH = 150.0f;
constexpr float ROW_PITCH = 140.0f;
// The centre of the bottom row (the full-settings button) above the bar's foot, and the
// room above the top row's centre.
constexpr float FOOT_ROW_Y = 115.0f;
constexpr float TOP_ROOM = 85.0f;

}  // namespace

void GameScene::BuildSettingBar(Interface& out, game::UIController* ui, Transform* tap) {
    const float height = FOOT_ROW_Y + ROW_PITCH * static_cast<float>(TOGGLES.size()) + TOP_ROOM;
    RectTransform* bar = UiKit::Pinned("SettingBar", tap, {0.5f, 0.0f}, {0.5f, 0.0f},
                                       {-390.0f, W::BOTTOM_CLEAR + 175.0f}, {BAR_WIDTH, height});
    UiKit::AddImage(bar->gameObject(), UiArt::Pill(), {.color = Color(1.0f, 1.0f, 1.0f, 0.9f), .takesTouches = true});
    out.settingBar = bar->gameObject();
    auto* toggles = ui->gameObject()->AddComponent<game::SpriteController>();
    float y = FOOT_ROW_Y + ROW_PITCH * static_cast<float>(TOGGLES.size());
    for (const Toggle& toggle : TOGGLES) {
        const std::shared_ptr<Sprite> on = W::ToggleFace(toggle.on, true);
        const std::shared_ptr<Sprite> off = W::ToggleFace(toggle.off, false);
        // Shown as the game reads the setting until the toggles take over; a stored value
        // they leave alone then keeps the face that matches what the game does with it.
        Button* button =
            W::ToggleButton(toggle.name, bar->transform(), {0.0f, y}, game::SettingToggle::IsOn(toggle.key) ? on : off);
        toggles->*toggle.button = button;
        toggles->*toggle.onSprite = on;
        toggles->*toggle.offSprite = off;
        button->onClick.Add(UiKit::Call(toggles, toggle.flip));
        y -= ROW_PITCH;
    }
    Button* more = W::RoundButton("MoreSettingsButton", bar->transform(), {0.5f, 0.0f}, {0.0f, FOOT_ROW_Y}, 120.0f,
                                  W::INK, Icon::Plus);
    more->onClick.Add([uiRef = Ref<game::UIController>(ui)] {
        if (game::UIController* u = uiRef.Get()) u->UI({.Settings = true});
    });
}

}  // namespace content
