#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class CameraShake;
class LevelController;
class Platform;
class PlayerController;
class ScreenFlash;

// What a smash feels like: each ring the ball smashes knocks the camera and lights the screen,
// a little harder as the streak of one press (the ball's destructInARow) grows, up to a cap
// reached at STREAK_FOR_FULL_STRENGTH rings, so a long hold stays easy on the eyes. A level
// cleared in one press (every ring of the run smashed in the press that smashed the last one)
// raises onOneHoldClear, with a bigger knock and flash.
class ImpactEffects : public engine::Behaviour {
public:
    static constexpr int STREAK_FOR_FULL_STRENGTH = 24;
    static constexpr float SMASH_SHAKE_LIGHT = 0.2f;
    static constexpr float SMASH_SHAKE_CAPPED = 0.38f;
    static constexpr float SMASH_FLASH_LIGHT = 0.04f;
    static constexpr float SMASH_FLASH_CAPPED = 0.11f;
    static constexpr float SMASH_FLASH_SEC = 0.12f;
    static constexpr float ONE_HOLD_SHAKE = 0.62f;
    static constexpr float ONE_HOLD_FLASH = 0.5f;
    static constexpr float ONE_HOLD_FLASH_SEC = 0.45f;

    using OnOneHoldClear = engine::Event<>;

    ImpactEffects() = default;
    ImpactEffects(const ImpactEffects&) = delete;
    ImpactEffects& operator=(const ImpactEffects&) = delete;

    // Listens to the ball's smashes while active.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame, after the smashes of the frame: a lifted finger ends the press being counted.
    void LateUpdate() override;

    void OnPlayerDestructPlatform(Platform* platform);

    // 0 for the first ring of a press, rising to 1 at STREAK_FOR_FULL_STRENGTH rings and held there.
    static float StreakStrength(int streak);

    // Rings smashed in the run so far, and in the press going on (or the last one).
    int ringsThisRun() const { return runRings; }
    int ringsThisPress() const { return pressRings; }

    engine::Ref<PlayerController> playerController;
    engine::Ref<LevelController> levelController;
    engine::Ref<CameraShake> shake;
    engine::Ref<ScreenFlash> flash;
    OnOneHoldClear onOneHoldClear;

private:
    engine::Ref<PlayerController> subscribedController;
    int runRings = 0;
    int pressRings = 0;
};

}  // namespace game
