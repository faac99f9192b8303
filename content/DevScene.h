#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/gameplay/RingLayout.h"

namespace engine {
class Camera;
class Scene;
}  // namespace engine

namespace game {
class CameraFollow;
class LevelController;
class PlayerController;
class Pool;
struct Level;
}  // namespace game

namespace content {

// The development scene ("ringfall --scene dev --level N"): tower, ball, camera, background
// and hit effects on one level, wired without the game flow controller, for tests and for
// looking at. Holding the pointer drives the ball down at once (no tap-to-start).
class DevScene : public engine::Behaviour {
public:
    static constexpr const char* SCENE_NAME = "dev";
    static constexpr int BUILD_INDEX = 2;
    static constexpr int PLATFORMS_ON_START = 20;
    static constexpr float ROTATE_SPEED = game::RingLayout::TOWER_TURN_DEG_PER_SEC;
    // The camera: a fixed distance in front of the tower, looking down at the ball.
    static constexpr float CAMERA_DISTANCE = 5.8f;
    static constexpr float CAMERA_HEIGHT = 3.0f;
    static constexpr float CAMERA_PITCH_DEG = 33.0f;
    static constexpr float CAMERA_FIELD_OF_VIEW_DEG = 60.0f;

    DevScene() = default;
    DevScene(const DevScene&) = delete;
    DevScene& operator=(const DevScene&) = delete;

    // Adds the scene to the build list.
    static void Register();
    // The level the next load of the scene plays, as the player counts them (1 = the first).
    static void SetLevelNumber(int number);
    static int LevelNumber();
    static void Build(engine::Scene& scene);

    // Once everything has awoken: the ring pool, the tower's top rings, the ball on the top
    // ring, the camera above it.
    void Start() override;

    game::LevelDatabase database;
    game::Level* level = nullptr;
    int levelIndex = 0;
    std::shared_ptr<game::Pool> platformPool;
    engine::Ref<game::LevelController> levelController;
    engine::Ref<game::PlayerController> playerController;
    engine::Ref<game::CameraFollow> cameraFollow;
    engine::Ref<engine::Camera> mainCamera;
};

}  // namespace content
