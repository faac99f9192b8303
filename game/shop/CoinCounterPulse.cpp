#include "game/shop/CoinCounterPulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/persistence/PrefsKeys.h"
#include "game/persistence/SettingToggle.h"
#include "game/services/AudioController.h"

namespace game {

using namespace engine;

void CoinCounterPulse::Land() {
    ++landings;
    const double now = Time::unscaledTime();
    poppedAt = now;
    popping = true;
    ShowScale(1.0f);
    if (tickedAt >= 0.0 && now - tickedAt < TICK_GAP_SEC) return;
    tickedAt = now;
    ++tickCount;
    if (tick && AudioController::instance && SettingToggle::IsOn(PrefsKeys::SOUND))
        AudioController::PlaySound(tick, AudioType::Sound, 1.0f, 1.0f);
}

void CoinCounterPulse::Update() {
    if (!popping) return;
    const float t = static_cast<float>(Time::unscaledTime() - poppedAt) / PULSE_SEC;
    if (t >= 1.0f) {
        popping = false;
        ShowScale(1.0f);
        return;
    }
    // Up fast and back down: half a sine, its peak early.
    constexpr float PI = 3.14159265f;
    ShowScale(1.0f + PULSE_GROWTH * std::sin(PI * std::sqrt(t)));
}

void CoinCounterPulse::ShowScale(float scale) {
    if (Transform* t = icon.Get()) t->SetLocalScale(glm::vec3(scale, scale, 1.0f));
}

}  // namespace game
