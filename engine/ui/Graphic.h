#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class TextLayout;
class UiDrawList;

// What a graphic needs while the UI system builds the frame's draw list.
struct UiBuildContext {
    UiDrawList& list;
    TextLayout* textLayout;  // null when no fonts are available: texts draw nothing
    float groupAlpha;        // product of the alphas of the canvas groups above
};

// Something the UI draws inside its object's rectangle, and that pointer hits can land on.
// The drawn colour is color times tint (the tint belongs to a Selectable's transition),
// with the alpha of the canvas groups above multiplied in.
class Graphic : public Behaviour {
public:
    const Color& color() const { return baseColor; }
    void SetColor(const Color& value) { baseColor = value; }
    bool raycastTarget() const { return isRaycastTarget; }
    void SetRaycastTarget(bool value) { isRaycastTarget = value; }
    const Color& tint() const { return tintColor; }
    void SetTint(const Color& value) { tintColor = value; }

    RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
    // color x tint, alpha multiplied by `groupAlpha`.
    Color DrawColor(float groupAlpha) const;

    // Appends this graphic's triangles; `placement` is its object's rectangle on screen.
    virtual void Populate(const RectPlacement& placement, UiBuildContext& context) = 0;
    // Texts say so, and only then are the fonts started.
    virtual bool NeedsTextLayout() const { return false; }

protected:
    Graphic() = default;

private:
    Color baseColor = Color::White();
    Color tintColor = Color::White();
    bool isRaycastTarget = true;
};

}  // namespace engine
