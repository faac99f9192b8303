#pragma once

#include <memory>

namespace engine {
class Transform;
}

namespace game {
class CameraShake;
class DeathBeat;
class ImpactEffects;
class ImpactPopups;
class LevelController;
class PlayerController;
class ProjectData;
class ScreenFlash;
}  // namespace game

namespace content {

// The in-run effects of the play scenes, built alike in the Game and the dev scene: the shake
// on the main camera; on a canvas of their own just under the HUD, the screen flash and the
// pop-ups beside the ball; on one just over the panels, the one-hold cheer; the smash impacts
// of the ball that drive them; and the world's half of the death beat.
class WorldEffects {
public:
    static constexpr int POPUP_LABELS = 10;
    static constexpr float POPUP_FONT_SIZE = 100.0f;
    static constexpr float CHEER_FONT_SIZE = 150.0f;
    static constexpr const char* CHEER_KEY = "hud.perfect";

    struct Built {
        game::CameraShake* shake = nullptr;
        game::ScreenFlash* flash = nullptr;
        game::ImpactPopups* popups = nullptr;
        game::ImpactEffects* impacts = nullptr;
        game::DeathBeat* deathBeat = nullptr;
    };

    // `camera` is the main camera's object; the effects canvas draws at `sortingOrder` (under the
    // HUD's), the cheer's at `cheerSortingOrder` (over the panels).
    static Built Build(engine::Transform* camera, game::PlayerController* ball, game::LevelController* tower,
                       const std::shared_ptr<game::ProjectData>& projectData, int sortingOrder, int cheerSortingOrder);
};

}  // namespace content
