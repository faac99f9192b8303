/*
 * Shows a pooled splash and plays a sound when the ball hits a ring, and keeps the trail in the
 * skin's material. Awake builds the pool that OnHit draws from, and OnPlayerDestructPlatform
 * empties the scene of splashes again. That handler is subscribed only between OnEnable and
 * OnDisable.
 */
#include "game/gameplay/PlayerHitParticle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"

namespace game {

using namespace engine;

void PlayerHitParticle::Awake() {
    if (!hitParticleTemplate) Log::Warning("PlayerHitParticle: no splash template on " + gameObject()->name());
    hitParticlePool =
        std::make_unique<PoolComponent<ParticleSystem>>(POOL_NAME, hitParticleTemplate, POOL_SIZE, true, nullptr);
    // Registers the handler under a text name, so a rename of the method has to keep this string
    // in step with its callers.
    BindMethod("OnHit", &PlayerHitParticle::OnHit);
}

void PlayerHitParticle::OnEnable() {
    if (PlayerController* controller = playerController.Get()) {
        controller->onPlayerDestructPlatform.Add(this, &PlayerHitParticle::OnPlayerDestructPlatform);
        // Remembered separately, so OnDisable unsubscribes from this same controller even if
        // playerController has been pointed elsewhere since.
        subscribedController = controller;
    }
}

void PlayerHitParticle::OnDisable() {
    if (PlayerController* controller = subscribedController.Get())
        controller->onPlayerDestructPlatform.Remove(this, &PlayerHitParticle::OnPlayerDestructPlatform);
    subscribedController.Reset();
}

void PlayerHitParticle::Update() {
    TrailRenderer* trail = _trail.Get();
    if (!trail) return;
    // The skin is spawned and replaced at run time, so it is looked up every frame.
    if (MeshRenderer* skin = GetComponentInChildren<MeshRenderer>()) trail->material = skin->sharedMaterial();
}

void PlayerHitParticle::OnHit() {
    ParticleSystem* splash = hitParticlePool ? hitParticlePool->GetPooledComponent(true) : nullptr;
    if (splash) {
        splash->gameObject()->SetActive(true);
        // Under the ring the ball stands on, so the splash turns with it.
        Platform* ring = levelController ? levelController->NextPlatform() : nullptr;
        // Without a ring the splash has no parent. The world position is set after this, so the
        // parent does not shift it.
        splash->transform()->SetParent(ring ? ring->transform() : nullptr, true);
        const glm::vec3 from = playerPosition ? playerPosition->position() : transform()->position();
        splash->transform()->SetPosition(from + particleOffset);
        splash->Play();
    }
    // Outside the splash branch, so the hit is heard even when the pool has nothing to give.
    if (projectData) AudioController::PlayEffect(projectData->playerHitAudioClip, HIT_SOUND_VOLUME);
}

void PlayerHitParticle::OnPlayerDestructPlatform(Platform* /*platform*/) {
    // Returns the splashes of all rings, not just the smashed one. They hang under ring objects
    // that are reused, so they must not stay attached.
    if (hitParticlePool) hitParticlePool->ReturnToPoolEverything();
}

}  // namespace game
