#pragma once

namespace engine {
class Transform;
}

namespace game {
class CameraShake;
class ImpactEffects;
class LevelController;
class PlayerController;
class ScreenFlash;
}  // namespace game

namespace content {

// The in-run effects of the play scenes, built alike in the Game and the dev scene: the shake
// on the main camera, the screen flash on a canvas of its own just under the HUD, and the
// smash impacts of `ball` that drive them.
class WorldEffects {
public:
    struct Built {
        game::CameraShake* shake = nullptr;
        game::ScreenFlash* flash = nullptr;
        game::ImpactEffects* impacts = nullptr;
    };

    // `camera` is the main camera's object; the canvas draws at `sortingOrder` (under the HUD's).
    static Built Build(engine::Transform* camera, game::PlayerController* ball, game::LevelController* tower,
                       int sortingOrder);
};

}  // namespace content
