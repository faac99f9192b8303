#include "game/shop/CoinFlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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
    if (UnderCanvas(coin)) {
        const glm::vec2 from = RectTransform::PlacementOf(coin).origin;
        const float z = coin->transform()->position().z;
        coin->transform()->SetPosition(glm::vec3(from.x, from.y, z));
    }
    const glm::vec2 to = WorldPointOf(target);
    tween::Tweens::MoveTo(coin,
                          {{"x", to.x}, {"y", to.y}, {"time", Random::Range(minSec, maxSec)}, {"easetype", "linear"}});
    Object::Destroy(coin, lifeSec);
    return coin;
}

}  // namespace game
