#include "game/gameplay/ImpactEffects.h"

#include <algorithm>

#include "engine/core/Color.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/ScreenFlash.h"

namespace game {

using namespace engine;

namespace {
// A warm white: the light of the blow rather than a camera flash.
const Color SMASH_LIGHT{1.0f, 0.97f, 0.9f, 1.0f};
const Color ONE_HOLD_LIGHT{1.0f, 0.92f, 0.6f, 1.0f};

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
Color WithAlpha(const Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }
}  // namespace

void ImpactEffects::OnEnable() {
    if (PlayerController* controller = playerController.Get()) {
        controller->onPlayerDestructPlatform.Add(this, &ImpactEffects::OnPlayerDestructPlatform);
        subscribedController = controller;
    }
}

void ImpactEffects::OnDisable() {
    if (PlayerController* controller = subscribedController.Get())
        controller->onPlayerDestructPlatform.Remove(this, &ImpactEffects::OnPlayerDestructPlatform);
    subscribedController.Reset();
}

void ImpactEffects::LateUpdate() {
    // A smash in the frame the finger came up (its drop was under way) still belonged to that press.
    const PlayerController* controller = playerController.Get();
    if (!controller || !controller->mouseDown) pressRings = 0;
}

float ImpactEffects::StreakStrength(int streak) {
    return std::clamp(static_cast<float>(streak - 1) / static_cast<float>(STREAK_FOR_FULL_STRENGTH - 1), 0.0f, 1.0f);
}

void ImpactEffects::OnPlayerDestructPlatform(Platform* /*platform*/) {
    ++runRings;
    ++pressRings;
    const PlayerController* controller = playerController.Get();
    const float strength = StreakStrength(controller ? controller->destructInARow : 1);
    // The ring has left the tower's queue by now: an empty queue means this was the last one.
    const LevelController* tower = levelController.Get();
    const bool cleared = tower && tower->PlatformsQueueCount() == 0;
    const bool oneHold = cleared && pressRings == runRings;

    if (CameraShake* camera = shake.Get())
        camera->Shake(oneHold ? ONE_HOLD_SHAKE : Lerp(SMASH_SHAKE_LIGHT, SMASH_SHAKE_CAPPED, strength));
    if (ScreenFlash* screen = flash.Get()) {
        if (oneHold) {
            screen->Flash(WithAlpha(ONE_HOLD_LIGHT, ONE_HOLD_FLASH), ONE_HOLD_FLASH_SEC);
        } else {
            screen->Flash(WithAlpha(SMASH_LIGHT, Lerp(SMASH_FLASH_LIGHT, SMASH_FLASH_CAPPED, strength)),
                          SMASH_FLASH_SEC);
        }
    }
    if (oneHold) onOneHoldClear.Raise();
}

}  // namespace game
