/*
 * Computes where a UI rectangle lands on screen from its anchors, pivot, offset and size.
 * PlacementOf recurses up the parents to a root canvas or the screen, and PlaceIn is applied on
 * the way back down at each level that has a RectTransform, so a child works from its parent's
 * finished placement. No placement is stored here: a query walks the chain again and sees values
 * set just before it.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect RectPlacement::OnScreen() const {
    const glm::vec2 a = ToScreen(local.min());
    const glm::vec2 b = ToScreen(local.max());
    const glm::vec2 lo = glm::min(a, b);
    const glm::vec2 hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::StretchToParent() {
    anchorMinValue = {0.0f, 0.0f};
    anchorMaxValue = {1.0f, 1.0f};
    anchoredPositionValue = {0.0f, 0.0f};
    sizeDeltaValue = {0.0f, 0.0f};
}

// Along one axis, a parent with local min -500 and size 1000, anchors 0 and 1, sizeDelta -40 and
// pivot 0.5 give a span of 1000, a size of 960, a reference of 0 and a local rect from -480 to
// 480.
RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    const glm::vec2 parentMin = parent.local.min();
    const glm::vec2 parentSize{parent.local.width, parent.local.height};
    const glm::vec2 anchorSpan = (anchorMaxValue - anchorMinValue) * parentSize;
    const glm::vec2 size = anchorSpan + sizeDeltaValue;
    // The pivot sits at the anchors' reference point (the anchor box at the pivot's fraction), moved by
    // anchoredPosition.
    const glm::vec2 reference = parentMin + anchorMinValue * parentSize + anchorSpan * pivotValue;
    const glm::vec2 pivotInParent = reference + anchoredPositionValue;
    const glm::vec3 scale3 = transform()->localScale();

    RectPlacement placed;
    // The pivot goes through the parent's scale only; this object's localScale enters just the
    // scale below, so it grows about its pivot without moving it.
    placed.origin = parent.ToScreen(pivotInParent);
    placed.scale = parent.scale * glm::vec2(scale3.x, scale3.y);
    placed.local = {-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y};
    return placed;
}

RectPlacement RectTransform::ScreenPlacement() {
    RectPlacement screen;
    screen.local = {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return screen;
}

RectPlacement RectTransform::PlaceChild(const GameObject* child, const RectPlacement& parent) {
    if (const RectTransform* rt = child->GetComponent<RectTransform>()) return rt->PlaceIn(parent);
    return parent;
}

RectPlacement RectTransform::PlacementOf(const GameObject* object) {
    // Tested before any RectTransform: a root canvas ends the climb with its own placement, and
    // PlaceIn is not applied to it.
    if (const Canvas* canvas = object->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas())
        return canvas->Placement();
    const Transform* parent = object->transform()->parent();
    const RectPlacement parentPlacement = parent ? PlacementOf(parent->gameObject()) : ScreenPlacement();
    return PlaceChild(object, parentPlacement);
}

RectPlacement RectTransform::Placement() const { return PlacementOf(gameObject()); }

std::array<glm::vec2, 4> RectTransform::GetScreenCorners() const {
    const RectPlacement p = Placement();
    const Rect& r = p.local;
    return {p.ToScreen({r.x, r.y}), p.ToScreen({r.x, r.y + r.height}), p.ToScreen({r.x + r.width, r.y + r.height}),
            p.ToScreen({r.x + r.width, r.y})};
}

void RectTransform::SetPivotScreenPosition(glm::vec2 screenPoint) {
    const RectPlacement now = Placement();
    const glm::vec2 scale = now.scale;
    if (scale.x == 0.0f || scale.y == 0.0f) return;
    // The parent's scale is ours without our own localScale.
    const glm::vec3 own = transform()->localScale();
    const glm::vec2 parentScale{own.x != 0.0f ? scale.x / own.x : scale.x, own.y != 0.0f ? scale.y / own.y : scale.y};
    // Shifting by the difference leaves anchors and size alone: at a parent scale of 2, a target
    // 30 pixels away adds 15 units.
    anchoredPositionValue += (screenPoint - now.origin) / parentScale;
}

RectTransform* RectTransform::Of(GameObject* object) {
    if (!object) return nullptr;
    if (RectTransform* rt = object->GetComponent<RectTransform>()) return rt;
    return object->AddComponent<RectTransform>();
}

}  // namespace engine
