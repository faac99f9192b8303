#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

// Tints a Selectable puts on its target graphic, multiplied onto the graphic's colour.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    // Focused by a game controller or the arrow keys: lighter (the drawn colour is clamped at 1).
    Color selectedColor{1.35f, 1.35f, 1.35f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.0f;
};

// A control the pointer can press: the event system sends it the press, the release and,
// when the release lands back on it, the click. It is interactable when its own flag is
// set, it is active and enabled, and no canvas group above says otherwise; an
// uninteractable one still takes the touch (nothing behind it gets it) but does nothing.
// Its target graphic (by default the first graphic on its object) shows the state as a tint,
// applied whenever the UI system builds the draw list.
class Selectable : public Behaviour {
public:
    // A disabled control forgets a press in progress.
    void OnDisable() override;

    bool interactable() const { return isInteractable; }
    void SetInteractable(bool value) { isInteractable = value; }
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colorBlock; }
    void SetColors(const ColorBlock& value) { colorBlock = value; }

    // Held down by the pointer, which is still over it.
    bool isPressed() const { return pressedState && pointerInside; }
    // The event system's focus for controller and keyboard navigation.
    bool isFocused() const { return focusedState; }
    void SetFocused(bool value) { focusedState = value; }
    // The tint for the current state; `groupsInteractable` is what the canvas groups above allow.
    Color CurrentTint(bool groupsInteractable) const;
    void ApplyTint(bool groupsInteractable);

    // Called by the event system.
    void OnPointerDown();
    void OnPointerUp();
    void SetPointerInside(bool inside) { pointerInside = inside; }
    // The release landed on the control that was pressed; only called when interactable.
    virtual void OnPointerClick() {}

protected:
    Selectable() = default;

private:
    Ref<Graphic> target;
    bool explicitTarget = false;
    ColorBlock colorBlock;
    bool isInteractable = true;
    bool pressedState = false;
    bool pointerInside = false;
    bool focusedState = false;
};

}  // namespace engine
