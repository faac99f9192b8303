#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
}

namespace game {

// Switches its particle object off once the effect has died out, which frees it in its pool.
class ParticleDisabler : public engine::Behaviour {
public:
    static constexpr float CHECK_DELAY_SEC = 0.1f;

    ParticleDisabler() = default;
    ParticleDisabler(const ParticleDisabler&) = delete;
    ParticleDisabler& operator=(const ParticleDisabler&) = delete;

    // Each activation: finds the object's particle system and starts CheckIfAlive.
    void OnEnable() override;

    // Every 0.1 s of game time: once no particle is left (children counted), the object goes off.
    engine::Routine CheckIfAlive();

    engine::Ref<engine::ParticleSystem> ps;
    engine::WaitForSeconds checkDelay{CHECK_DELAY_SEC};
};

}  // namespace game
