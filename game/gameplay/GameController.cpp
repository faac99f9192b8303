#include "game/gameplay/GameController.h"

#include "engine/effects/ParticleSystem.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "game/gameplay/LevelController.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"

namespace game {

using namespace engine;

namespace {
constexpr const char* SOUND_PREFS_NAME = "Sound";
}

GameController* GameController::instance = nullptr;

void GameController::Awake() {
    instance = this;
    score = PlayerPrefs::GetInt(CURRENT_SCORE_PREFS_NAME, 0);
    bestScore = PlayerPrefs::GetInt(BEST_SCORE_PREFS_NAME, 0);
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::InitializeInstance() { instance = this; }

void GameController::GameOver() {
    if (score > bestScore) {
        bestScore = score;
        PlayerPrefs::SetInt(BEST_SCORE_PREFS_NAME, score);
    }
    PlayerPrefs::SetInt(CURRENT_SCORE_PREFS_NAME, 0);
}

void GameController::WinGame() {
    GameController* self = instance;
    if (!self) return;
    if (PlayerPrefs::GetInt(SOUND_PREFS_NAME, 0) == 0 && AudioController::instance && self->projectData)
        AudioController::PlaySound(self->projectData->winSound, AudioType::Sound, 1.0f, 1.0f);
    PlayerPrefs::SetInt(CURRENT_SCORE_PREFS_NAME, self->score);
    PlayerPrefs::SetInt(LAST_LEVEL_PREFS_NAME, self->currentLevelIndex + 1);
    if (ParticleSystem* particle = self->winParticle.Get()) particle->Play();
    PlayerPrefs::Save();
}

void GameController::Revive() {
    if (instance) instance->revived = true;
}

void GameController::OnPlayerDown(bool /*state*/) {
    // Both speeds are equal: the tower turns at one speed throughout.
    if (LevelController* tower = levelController.Get()) tower->rotateSpeed = ROTATE_DOWN_SPEED;
}

int GameController::Score() { return instance ? instance->score : 0; }

void GameController::SetScore(int value) {
    if (instance) instance->score = value;
}

int GameController::BestScore() { return instance ? instance->bestScore : 0; }

int GameController::CurrentLevelIndex() { return instance ? instance->currentLevelIndex : 0; }

std::shared_ptr<Material> GameController::DefaultPlatformMaterial() {
    return instance ? instance->defaultPlatformMaterial : nullptr;
}

std::shared_ptr<Material> GameController::ObstaclePlatformMaterial() {
    return instance ? instance->obstaclePlatformMaterial : nullptr;
}

}  // namespace game
