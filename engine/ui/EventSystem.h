#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Selectable;

// Sends the real pointer (never Space) to the UI, in phase 1: register it after the system
// that pumps platform events (or the script runner), so it reads this frame's input. Each
// press goes to the topmost raycast target under it: the canvas with the highest sorting
// order first, then within a canvas children over parents and later siblings over earlier
// ones. Inactive objects, disabled graphics and subtrees under a canvas group that does not
// block raycasts are skipped. The nearest enabled Selectable at or above the hit object
// takes the press; a Button raises onClick when the release lands on the same control and
// it is interactable.
class EventSystem : public FrameSystem {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The one that exists, or null.
    static EventSystem* Current();

    void OnPlatformEvents() override;
    void OnSceneUnloading() override;

    // True when this frame's real-pointer press, release or hold is over a UI element, so the
    // game can leave that touch alone. False for Space and when the pointer is up and idle.
    bool IsPointerOverGameObject() const { return pointerOverUi; }
    // The control currently held down, or null.
    Selectable* pressedSelectable() const { return pressed.Get(); }
    // Every click a control has raised so far, and the object name of the last one (kept when
    // the click destroys it): a scripted click can tell whether its button took it.
    std::uint64_t clickCount() const { return clicks; }
    const std::string& lastClickedName() const { return lastClicked; }

    // The topmost raycast target under a screen point (pixels, origin bottom left), or null.
    static GameObject* Raycast(glm::vec2 screenPoint);
    // The control that takes a hit on `hit`: the nearest enabled Selectable at or above it.
    static Selectable* HandlerOf(GameObject* hit);

    // The first active object of that name with an enabled Selectable (button, dropdown).
    static GameObject* FindButtonByName(const std::string& name);
    // The centre of an object's rectangle in screen pixels, if it is active under a canvas.
    static std::optional<glm::vec2> ScreenCenterOf(const GameObject* object);
    // Presses and releases the real pointer at the centre of the named button, as a tap
    // would (what lies on top there takes it). Call in phase 1 after Input::BeginFrame and
    // before the event system runs. False, with an error line, when there is no such button.
    static bool Click(const std::string& name);

    // Navigation for a game controller and the arrow keys. The focus is a control a tap could
    // press now: active, interactable and topmost at its centre. It shows the selected tint;
    // a press of the real pointer, or the control going away or under a panel, drops it.
    Selectable* focusedSelectable();
    // To the nearest such control in `direction` (x right, y up); with none focused, to the
    // one nearest the view's centre. Nothing in that direction keeps the focus where it is.
    void MoveFocus(glm::vec2 direction);
    // A or Return: taps the focused control. With none, a control under the view's centre is
    // tapped, and over a panel without a control there the nearest control takes the focus.
    // False when no UI is in the way: the press belongs to play. Call in phase 1 before the
    // event system runs, as Click.
    bool Submit();

private:
    void SetFocus(Selectable* selectable);

    void Press(glm::vec2 position);
    void Release(glm::vec2 position);

    Ref<Selectable> pressed;
    Ref<Selectable> focused;
    std::string lastClicked;
    std::uint64_t clicks = 0;
    std::uint64_t lastSerial = 0;
    bool pointerOverUi = false;
    bool pressOverUi = false;
    EventSystem* previous = nullptr;
};

}  // namespace engine
