#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

namespace game {

class LevelController;
class PlayerController;
class ProjectData;

// Runs one run of the Game scene: keeps the running score, stores progress on a win and the
// best score on a loss, and holds the two segment materials every ring is painted with.
class GameController : public engine::Behaviour {
public:
    static constexpr float ROTATE_DEFAULT_SPEED = 60.0f;
    static constexpr float ROTATE_DOWN_SPEED = 60.0f;
    static constexpr int PLATFORMS_ON_START = 20;
    static constexpr const char* CURRENT_SCORE_PREFS_NAME = "playerScore";
    static constexpr const char* BEST_SCORE_PREFS_NAME = "playerBestScore";
    static constexpr const char* LAST_LEVEL_PREFS_NAME = "lastLevel";

    // The flow controller of the scene; null when the scene has none (the development scene).
    static GameController* instance;

    GameController() = default;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    // On creation: becomes the instance and reads the running and best scores.
    void Awake() override;
    // Clears the instance if it is this one.
    void OnDestroy() override;

    void InitializeInstance();

    // The ball died: the best score is kept, the running score stored as 0.
    void GameOver();
    // The last ring was smashed: score and next level are stored and the store saved.
    static void WinGame();
    // Called by the ball once it is whole again: a run is revived at most once.
    static void Revive();
    // The tower's turning speed follows the ball's presses.
    void OnPlayerDown(bool state);

    // Static views of the instance; 0 or null without one.
    static int Score();
    static void SetScore(int value);
    static int BestScore();
    static int CurrentLevelIndex();
    static std::shared_ptr<engine::Material> DefaultPlatformMaterial();
    static std::shared_ptr<engine::Material> ObstaclePlatformMaterial();

    engine::Ref<PlayerController> playerController;
    engine::Ref<LevelController> levelController;
    std::shared_ptr<ProjectData> projectData;
    std::shared_ptr<engine::Material> defaultPlatformMaterial;
    std::shared_ptr<engine::Material> obstaclePlatformMaterial;
    engine::Ref<engine::ParticleSystem> winParticle;

    bool revived = false;
    int score = 0;
    int bestScore = 0;
    int currentLevelIndex = 0;
};

}  // namespace game
