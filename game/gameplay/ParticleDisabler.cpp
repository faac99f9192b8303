#include "game/gameplay/ParticleDisabler.h"

#include "engine/core/GameObject.h"
#include "engine/effects/ParticleSystem.h"

namespace game {

using namespace engine;

void ParticleDisabler::OnEnable() {
    ps = GetComponent<ParticleSystem>();
    checkDelay = WaitForSeconds{CHECK_DELAY_SEC};
    StartCoroutine(CheckIfAlive());
}

Routine ParticleDisabler::CheckIfAlive() {
    // Switching the object off stops this routine, so the loop never outlives the activation.
    while (ps) {
        co_await checkDelay;
        ParticleSystem* system = ps.Get();
        if (!system) co_return;
        if (!system->IsAlive(true)) {
            gameObject()->SetActive(false);
            co_return;
        }
    }
}

}  // namespace game
