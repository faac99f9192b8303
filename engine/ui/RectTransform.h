#pragma once

#include <array>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Screen.h"

namespace engine {

class Canvas;
class GameObject;

// A rectangle: x, y is the lower-left corner (y up), in whatever units its owner uses.
struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

// Where a rectangle landed on screen: a point p of its local rect (pivot at the origin,
// canvas units) is at origin + scale * p in screen pixels (origin bottom left).
struct RectPlacement {
    glm::vec2 origin{0.0f};  // the pivot, screen pixels
    glm::vec2 scale{1.0f};   // screen pixels per local unit: canvas scale factor times every localScale
    Rect local;              // the rect in its own units, as RectTransform::rect() reports it

    glm::vec2 ToScreen(glm::vec2 localPoint) const { return origin + scale * localPoint; }
    // The local rect on screen; min/max sorted, so a negative scale still gives a proper rect.
    Rect OnScreen() const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const { return OnScreen().Contains(screenPoint); }
};

// The UI rectangle of an object under a Canvas, laid out from its parent's rectangle:
// anchors are fractions of the parent (anchorMin == anchorMax pins a point, different values
// stretch), anchoredPosition moves the pivot from the anchors' reference point, and sizeDelta
// is added to the anchors' span. Units are canvas units (the 1080 x 1920 reference). The
// object's Transform contributes only its localScale (about the pivot); its position and
// rotation are not used by the UI. An object under a canvas without a RectTransform fills
// its parent.
class RectTransform : public Component {
public:
    RectTransform() = default;

    glm::vec2 anchorMin() const { return anchorMinValue; }
    glm::vec2 anchorMax() const { return anchorMaxValue; }
    glm::vec2 pivot() const { return pivotValue; }
    glm::vec2 anchoredPosition() const { return anchoredPositionValue; }
    glm::vec2 sizeDelta() const { return sizeDeltaValue; }
    void SetAnchorMin(glm::vec2 value) { anchorMinValue = value; }
    void SetAnchorMax(glm::vec2 value) { anchorMaxValue = value; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMinValue = min;
        anchorMaxValue = max;
    }
    void SetPivot(glm::vec2 value) { pivotValue = value; }
    void SetAnchoredPosition(glm::vec2 value) { anchoredPositionValue = value; }
    void SetSizeDelta(glm::vec2 value) { sizeDeltaValue = value; }
    // Stretches over the whole parent: anchors 0..1, no offsets.
    void StretchToParent();

    // The local rect in canvas units, its pivot at (0, 0).
    Rect rect() const { return Placement().local; }
    // Lower-left, upper-left, upper-right, lower-right, in screen pixels.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    Rect screenRect() const { return Placement().OnScreen(); }
    // Moves the pivot to a screen point by changing anchoredPosition.
    void SetPivotScreenPosition(glm::vec2 screenPoint);

    // The placement through the parent chain up to the root canvas (or the screen in
    // pixels for a rect under no canvas).
    RectPlacement Placement() const;
    // This rect laid out inside a parent's placement.
    RectPlacement PlaceIn(const RectPlacement& parent) const;
    // The placement of any object: its RectTransform's, or the parent's when it has none.
    static RectPlacement PlacementOf(const GameObject* object);
    static RectPlacement PlaceChild(const GameObject* child, const RectPlacement& parent);
    // The whole screen in pixels.
    static RectPlacement ScreenPlacement();
    // The RectTransform of an object, added when it has none yet.
    static RectTransform* Of(GameObject* object);

private:
    glm::vec2 anchorMinValue{0.5f};
    glm::vec2 anchorMaxValue{0.5f};
    glm::vec2 pivotValue{0.5f};
    glm::vec2 anchoredPositionValue{0.0f};
    glm::vec2 sizeDeltaValue{100.0f};
};

}  // namespace engine
