/*
 * Puts the coin's rectangle where its Transform is each frame; once Burst has set a flight time, a
 * swing and a growing scale are added.
 */
#include "game/shop/FlyingCoin.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

using namespace engine;

void FlyingCoin::Burst(glm::vec2 kickPixels, float seconds) {
    kick = kickPixels;
    flightSec = seconds;
    ageSec = 0.0f;
    transform()->SetLocalScale(glm::vec3(0.0f, 0.0f, 1.0f));
}

void FlyingCoin::LateUpdate() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec3 position = transform()->position();
    // The swing goes into this copy, so the Transform stays on the tween's straight path.
    glm::vec2 shown(position.x, position.y);
    if (flightSec > 0.0f) {
        ageSec += Time::deltaTime();
        const float p = std::clamp(ageSec / flightSec, 0.0f, 1.0f);
        // 27/4 p (1 - p)^2: 0 at both ends, 1 at p = 1/3.
        shown += kick * (6.75f * p * (1.0f - p) * (1.0f - p));
        // At an age of 0.075 s the scale is 0.36; from 0.15 s on it stays at 0.72.
        const float grown = BURST_SCALE * std::min(1.0f, ageSec / GROW_SEC);
        transform()->SetLocalScale(glm::vec3(grown, grown, 1.0f));
    }
    rect->SetPivotScreenPosition(shown);
}

}  // namespace game
