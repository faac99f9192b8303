#pragma once

namespace engine {
class Transform;
}

namespace game {
class PlayerController;
}

namespace content {

// The combo's scene pieces: the meter template with its look, and the fire state (the aura on
// the ball, the warm tint over the scene and the word that pops), wired to the ball. The Game
// scene and the dev scene both build them through Build.
class ComboContent {
public:
    static constexpr const char* COMBO_METER = "ComboMeter";
    // Objects of the meter and of the fire state, by name.
    static constexpr const char* COMBO_BODY = "ComboBody";
    static constexpr const char* COMBO_RAIL = "ComboRail";
    static constexpr const char* COMBO_FILLBAR = "ComboFillbar";
    static constexpr const char* COMBO_WARNING = "ComboWarning";
    static constexpr const char* FIRE_AURA = "FireAura";
    static constexpr const char* FIRE_WORD = "FireWord";

    // Under the HUD's top edge: clear of the score above it and the ball below.
    static constexpr float METER_Y = -575.0f;
    static constexpr float WORD_Y = -720.0f;

    static void Register();

    // The meter and the word inside `hud`, the aura on the bouncing ball, and the fire's driver
    // on the ball controller's object (its tint is the main camera's vignette).
    static void Build(game::PlayerController* ball, engine::Transform* hud);
};

}  // namespace content
