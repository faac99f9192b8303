/*
 * Reduces the press, pointer, focus and enabled state of a control to one tint, which ApplyTint
 * hands to its target graphic.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::OnDisable() {
    pressedState = false;
    pointerInside = false;
}

bool Selectable::IsInteractable() const {
    return isInteractable && isActiveAndEnabled() && UiGroupState::At(gameObject()).interactable;
}

// Once SetTargetGraphic has run, even with null, the object's own graphic is no longer looked up;
// null then means no tint.
Graphic* Selectable::targetGraphic() const {
    if (explicitTarget) return target.Get();
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    target = graphic;
    explicitTarget = true;
}

// The order sets priority: disabled beats pressed, pressed beats focused. The multiplier scales
// alpha too, so 0.5 also halves opacity.
Color Selectable::CurrentTint(bool groupsInteractable) const {
    Color c = colorBlock.normalColor;
    if (!isInteractable || !groupsInteractable)
        c = colorBlock.disabledColor;
    else if (isPressed())
        c = colorBlock.pressedColor;
    else if (focusedState)
        c = colorBlock.selectedColor;
    const float m = colorBlock.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::ApplyTint(bool groupsInteractable) {
    if (Graphic* g = targetGraphic()) g->SetTint(CurrentTint(groupsInteractable));
}

void Selectable::OnPointerDown() {
    pressedState = true;
    pointerInside = true;
}

void Selectable::OnPointerUp() {
    pressedState = false;
    pointerInside = false;
}

}  // namespace engine
