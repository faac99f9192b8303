#include "game/shop/FlyingCoin.h"

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace game {

using namespace engine;

void FlyingCoin::LateUpdate() {
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec3 position = transform()->position();
    rect->SetPivotScreenPosition({position.x, position.y});
}

}  // namespace game
