/*
 * Runs a countdown and turns the time left into the alpha of the camera's wash. Flash starts the
 * countdown, Update feeds it through Advance, and Flash, Stop and Advance hand the new alpha on
 * through Apply.
 */
#include "game/gameplay/ScreenFlash.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace game {

using namespace engine;

ScreenFlash* ScreenFlash::instance = nullptr;

void ScreenFlash::Awake() {
    instance = this;
    if (!camera) camera = GetComponent<Camera>();
    Apply();
}

void ScreenFlash::Update() { Advance(Time::deltaTime()); }

void ScreenFlash::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ScreenFlash::Flash(const Color& color, float duration) {
    // The comparison is with the alpha left now, so a weaker flash gets in once the current one
    // has faded to its strength.
    if (duration <= 0.0f || color.a <= 0.0f || color.a < alpha()) return;
    flashColor = color;
    durationSec = duration;
    remainingSec = duration;
    Apply();
}

void ScreenFlash::Stop() {
    remainingSec = 0.0f;
    Apply();
}

void ScreenFlash::Advance(float deltaSec) {
    if (remainingSec <= 0.0f) return;
    // A negative step counts as zero, so it cannot lengthen the flash.
    remainingSec = std::max(remainingSec - std::max(deltaSec, 0.0f), 0.0f);
    Apply();
}

float ScreenFlash::alpha() const {
    if (remainingSec <= 0.0f || durationSec <= 0.0f) return 0.0f;
    // Bright at once, then an ease out: most of the light is gone in the first half.
    const float left = remainingSec / durationSec;
    // With alpha 0.8 and half the time left this gives 0.8 * 0.5 * 0.5 = 0.2.
    return flashColor.a * left * left;
}

void ScreenFlash::Apply() {
    Camera* c = camera.Get();
    if (!c) return;
    Color shown = flashColor;
    shown.a = alpha();
    c->SetWash(shown);
}

}  // namespace game
