#include "game/shop/CoinFlight.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/CoinCounterPulse.h"
#include "game/shop/FlyingCoin.h"
#include "tween/Tweens.h"

namespace game {

using namespace engine;

namespace {

bool UnderCanvas(const GameObject* object) {
    for (const Transform* t = object->transform(); t; t = t->parent())
        if (t->gameObject()->GetComponent<RectTransform>() || t->gameObject()->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

glm::vec2 CoinFlight::WorldPointOf(const GameObject* object) {
    if (!object) return glm::vec2(0.0f);
    if (!UnderCanvas(object)) {
        const glm::vec3 p = object->transform()->position();
        return {p.x, p.y};
    }
    return RectTransform::PlacementOf(object).OnScreen().center();
}

GameObject* CoinFlight::Launch(const GameObject* coinTemplate, GameObject* start, const GameObject* target,
                               float minSec, float maxSec, float lifeSec) {
    return Launch(coinTemplate, start, target, minSec, maxSec, lifeSec, Burst{});
}

GameObject* CoinFlight::Launch(const GameObject* coinTemplate, GameObject* start, const GameObject* target,
                               float minSec, float maxSec, float lifeSec, const Burst& burst) {
    if (!coinTemplate || !start || !target) {
        Log::Warning("CoinFlight: a coin template, a start and a target are needed; no coin flies");
        return nullptr;
    }
    const Template* source = Templates::Find(coinTemplate->templateName());
    if (!source) {
        Log::Warning("CoinFlight: " + coinTemplate->name() + " was not made from a template; no coin flies");
        return nullptr;
    }
    GameObject* coin = Templates::Instantiate(source, start->transform());
    if (!coin) return nullptr;
    coin->SetActive(true);
    // The UI ignores the Transform's position, so the clone's Transform is first put where
    // its pivot shows; from then on the pivot follows the Transform (FlyingCoin).
    glm::vec2 kick(0.0f);
    if (UnderCanvas(coin)) {
        const RectPlacement placed = RectTransform::PlacementOf(coin);
        glm::vec2 from = placed.origin;
        if (burst.spread > 0.0f) {
            // Evenly over the disc (the radius goes with the square root of the draw), and
            // swinging further out the same way on the flight.
            const float angle = Random::Range(0.0f, 6.2831853f);
            const glm::vec2 out(std::cos(angle), std::sin(angle));
            from += out * burst.spread * std::sqrt(Random::Range(0.0f, 1.0f)) * placed.scale;
            kick = out * burst.spread * Random::Range(1.2f, 2.4f) * placed.scale;
        }
        const float z = coin->transform()->position().z;
        // Lifted over everything only from a start on screen: a coin from a hidden panel stays
        // hidden with it, as it always has.
        if (burst.layer && start->activeInHierarchy()) coin->transform()->SetParent(burst.layer);
        coin->transform()->SetPosition(glm::vec3(from.x, from.y, z));
        if (RectTransform* rect = coin->GetComponent<RectTransform>()) rect->SetPivotScreenPosition(from);
    }
    const glm::vec2 to = WorldPointOf(target);
    const float seconds = Random::Range(minSec, maxSec);
    tween::TweenBuilder move =
        tween::Tweens::MoveTo(coin, {{"x", to.x}, {"y", to.y}, {"time", seconds}, {"easetype", "linear"}});
    if (burst.spread > 0.0f)
        if (auto* flying = coin->GetComponent<FlyingCoin>()) flying->Burst(kick, seconds);
    if (burst.landing)
        move.OnComplete([self = Ref<GameObject>(coin), counter = Ref<CoinCounterPulse>(burst.landing)] {
            if (GameObject* c = self.Get()) c->SetActive(false);
            if (CoinCounterPulse* p = counter.Get()) p->Land();
        });
    Object::Destroy(coin, lifeSec);
    return coin;
}

}  // namespace game
