#include "game/shop/CoinCounterPulse.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/services/AudioController.h"

namespace game {

using namespace engine;

void CoinCounterPulse::Land() {
    ++landings;
    const double now = Time::unscaledTime();
    // A hidden counter does not pop: only Update fades the light out again, and it does not run
    // while the counter is off, so a light lit now would stay over whatever panel is shown.
    if (isActiveAndEnabled()) {
        poppedAt = now;
        popping = true;
        Show(1.0f, 1.0f);
    }
    if (tickedAt >= 0.0 && now - tickedAt < TICK_GAP_SEC) return;
    tickedAt = now;
    ++tickCount;
    AudioController::PlayEffect(tick);
}

void CoinCounterPulse::OnDisable() {
    popping = false;
    Show(1.0f, 0.0f);
}

void CoinCounterPulse::Update() {
    if (!popping) return;
    const float t = static_cast<float>(Time::unscaledTime() - poppedAt) / PULSE_SEC;
    if (t >= 1.0f) {
        popping = false;
        Show(1.0f, 0.0f);
        return;
    }
    // Up fast and back down: half a sine, its peak early.
    constexpr float PI = 3.14159265f;
    Show(1.0f + PULSE_GROWTH * std::sin(PI * std::sqrt(t)), 1.0f - t * t);
}

void CoinCounterPulse::Show(float scale, float flashAlpha) {
    Transform* t = icon.Get();
    if (t) t->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    Image* f = flash.Get();
    if (!f) return;
    Color c = f->color();
    c.a = flashAlpha;
    f->SetColor(c);
    f->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // Over the icon wherever the counter is laid out.
    if (t && flashAlpha > 0.0f)
        if (RectTransform* rect = f->GetComponent<RectTransform>())
            rect->SetPivotScreenPosition(RectTransform::PlacementOf(t->gameObject()).OnScreen().center());
}

}  // namespace game
