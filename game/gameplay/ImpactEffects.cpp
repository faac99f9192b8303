#include "game/gameplay/ImpactEffects.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/Color.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/ImpactPopups.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/ScreenFlash.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"

namespace game {

using namespace engine;

namespace {
// A warm white: the light of the blow rather than a camera flash.
const Color SMASH_LIGHT{1.0f, 0.97f, 0.9f, 1.0f};
const Color ONE_HOLD_LIGHT{1.0f, 0.92f, 0.6f, 1.0f};

// The streak label warms from pale gold through orange to a hot pink as the streak grows.
const Color STREAK_COOL{1.0f, 0.95f, 0.6f, 1.0f};
const Color STREAK_WARM{1.0f, 0.62f, 0.18f, 1.0f};
const Color STREAK_HOT{1.0f, 0.32f, 0.5f, 1.0f};
// Labels are laid out big and mostly drawn smaller, which keeps them sharp.
constexpr float PLUS_ONE_SCALE = 0.7f;
constexpr float STREAK_BASE_SCALE = 0.86f;
constexpr float STREAK_SCALE_GROWTH = 0.4f;
constexpr float STREAK_PUNCH = 0.16f;
constexpr float MILESTONE_PUNCH = 0.6f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// "+1", "x12": a sign and a number, written into `buffer` (no allocation).
std::string_view Count(char sign, int value, char (&buffer)[16]) {
    buffer[0] = sign;
    const auto result = std::to_chars(buffer + 1, buffer + sizeof buffer, value);
    return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

Color StreakColor(float strength) {
    return strength < 0.5f ? Color::Lerp(STREAK_COOL, STREAK_WARM, strength * 2.0f)
                           : Color::Lerp(STREAK_WARM, STREAK_HOT, strength * 2.0f - 1.0f);
}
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
    // A press is counted from the frame the finger comes down: a drop still under way when it
    // lifts lands a little later and still belongs to that press.
    const PlayerController* controller = playerController.Get();
    const bool down = controller && controller->mouseDown;
    if (down && !wasDown) pressRings = 0;
    wasDown = down;
    ImpactPopups* labels = popups.Get();
    if (!labels) return;
    const LevelController* tower = levelController.Get();
    // The death beat has the screen to itself.
    if (controller && !controller->isEnabled && tower && tower->PlatformsQueueCount() > 0) {
        labels->Clear();
        streakSlot = -1;
        return;
    }
    if (streakSlot >= 0 && (!controller || !controller->mouseDown || controller->destructInARow < STREAK_LABEL_FROM)) {
        labels->LetGo(streakSlot);
        streakSlot = -1;
    }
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
    if (oneHold) {
        if (ImpactPopups* labels = popups.Get()) {
            labels->LetGo(streakSlot);
            streakSlot = -1;
            labels->Cheer();
        }
        PlayOneHoldSound();
        onOneHoldClear.Raise();
        return;
    }
    PopFor(controller ? controller->destructInARow : 1, strength);
}

void ImpactEffects::PopFor(int streak, float strength) {
    ImpactPopups* labels = popups.Get();
    if (!labels) return;
    char buffer[16];
    if (streak < STREAK_LABEL_FROM) {
        // Out to one side, then the other, then between: they fan out instead of stacking.
        static constexpr float FAN[] = {0.0f, 1.0f, -0.6f, 0.5f};
        const glm::vec2 offset = PLUS_ONE_OFFSET + glm::vec2(FAN[streak % 4] * PLUS_ONE_SPREAD, 0.0f);
        labels->Pop(Count('+', 1, buffer), offset, PLUS_ONE_SCALE, Color::White());
        return;
    }
    const Color color = StreakColor(strength);
    const std::string_view text = Count('x', streak, buffer);
    const float scale = STREAK_BASE_SCALE + STREAK_SCALE_GROWTH * strength;
    if (streakSlot < 0 || !labels->inUse(streakSlot)) {
        // A drop that lands after the finger lifted adds to no new label: the press's has gone.
        const PlayerController* controller = playerController.Get();
        if (controller && controller->mouseDown) streakSlot = labels->Hold(text, STREAK_OFFSET, scale, color);
        return;
    }
    const bool milestone = streak % STREAK_MILESTONE == 0;
    labels->Change(streakSlot, text, scale, milestone ? MILESTONE_PUNCH : STREAK_PUNCH, color);
    if (milestone)
        if (CameraShake* camera = shake.Get()) camera->AddTrauma(MILESTONE_TRAUMA);
}

void ImpactEffects::PlayOneHoldSound() const {
    if (projectData) AudioController::PlayEffect(projectData->perfectAudioClip);
}

}  // namespace game
