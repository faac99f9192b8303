#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace game {

class CameraShake;
class ImpactPopups;
class LevelController;
class Platform;
class PlayerController;
class ProjectData;
class ScreenFlash;

// What a smash feels like: each ring the ball smashes knocks the camera and lights the screen,
// a little harder as the streak of one press (the ball's destructInARow) grows, up to a cap
// reached at STREAK_FOR_FULL_STRENGTH rings, so a long hold stays easy on the eyes. The first
// rings of a press pop a "+1" each; from STREAK_LABEL_FROM on one streak label ("x5", "x6", ...)
// rides beside the ball, kicking harder at every tenth ring, and flies off when the press ends.
// A level cleared in one press (every ring of the run smashed in the press that smashed the
// last one) brings the cheer, its sound and a bigger knock and flash, and raises onOneHoldClear.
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
    static constexpr int STREAK_LABEL_FROM = 5;
    static constexpr int STREAK_MILESTONE = 10;
    static constexpr float MILESTONE_TRAUMA = 0.12f;
    // Where the pop-ups spring from, in canvas units from the ball: the "+1"s to its upper
    // right, each a little beside the one before, the streak label to its left.
    static constexpr glm::vec2 PLUS_ONE_OFFSET{95.0f, 55.0f};
    static constexpr float PLUS_ONE_SPREAD = 45.0f;
    static constexpr glm::vec2 STREAK_OFFSET{-165.0f, 50.0f};

    using OnOneHoldClear = engine::Event<>;

    ImpactEffects() = default;
    ImpactEffects(const ImpactEffects&) = delete;
    ImpactEffects& operator=(const ImpactEffects&) = delete;

    // Listens to the ball's smashes while active.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame, after the smashes of the frame: a finger coming down starts a new press to
    // count, a lifted one lets the streak label go; a shattered ball clears the pop-ups.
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
    engine::Ref<ImpactPopups> popups;
    std::shared_ptr<ProjectData> projectData;
    OnOneHoldClear onOneHoldClear;

private:
    void PopFor(int streak, float strength);
    void PlayOneHoldSound() const;

    engine::Ref<PlayerController> subscribedController;
    int runRings = 0;
    int pressRings = 0;
    bool wasDown = false;
    int streakSlot = -1;
};

}  // namespace game
