#pragma once

#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/services/PoolComponent.h"

namespace engine {
class ParticleSystem;
struct Template;
class TrailRenderer;
class Transform;
}  // namespace engine

namespace game {

class LevelController;
class Platform;
class PlayerController;
class ProjectData;

// The ball's hit effects: a splash on the ring under the ball at every bounce contact (the
// bounce animation calls OnHit), the hit sound, every splash cleared when a ring is smashed,
// and the ball's trail kept in the material of the current ball skin.
class PlayerHitParticle : public engine::Behaviour {
public:
    static constexpr const char* POOL_NAME = "HitParticle";
    static constexpr int POOL_SIZE = 5;
    static constexpr float HIT_SOUND_VOLUME = 0.5f;

    PlayerHitParticle() = default;
    PlayerHitParticle(const PlayerHitParticle&) = delete;
    PlayerHitParticle& operator=(const PlayerHitParticle&) = delete;

    // On creation: makes the splash pool and binds OnHit for the animation event.
    void Awake() override;
    // Listens to the ball's platform-destroyed event while active.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame: the trail takes the skin's material.
    void Update() override;

    // One bounce contact: a splash on the ring under the ball, and the hit sound.
    void OnHit();
    // A ring was smashed: every splash goes back to the pool.
    void OnPlayerDestructPlatform(Platform* platform);

    engine::Ref<PlayerController> playerController;
    engine::Ref<LevelController> levelController;
    engine::Ref<engine::Transform> playerPosition;
    std::shared_ptr<ProjectData> projectData;
    const engine::Template* hitParticleTemplate = nullptr;
    glm::vec3 particleOffset{0.0f};
    std::unique_ptr<PoolComponent<engine::ParticleSystem>> hitParticlePool;
    engine::Ref<engine::TrailRenderer> _trail;

private:
    // The controller whose event holds our handler, so OnDisable removes it from the same one.
    engine::Ref<PlayerController> subscribedController;
};

}  // namespace game
