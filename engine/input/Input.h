#pragma once

#include <cstdint>

#include <glm/vec2.hpp>

namespace engine {

enum class KeyCode {
    None,
    Space,
    Escape,
    Back,  // the phone's back button; reads as Escape too
    Return,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F11,
    F12,
    Pause,  // the Pause key and a game controller's Start button
    Count
};

// One change of the real pointer (mouse button 0 or the first touch), in the order it arrived.
struct PointerEvent {
    bool down = false;         // went down (true) or up (false)
    glm::vec2 position{0.0f};  // screen pixels, origin bottom left
    std::uint64_t serial = 0;  // grows over the whole run, so a reader can tell new events from seen ones
};

// Input state of the current frame. The backend (or the script runner) calls BeginFrame at the
// start of phase 1 and then feeds what happened; everything else reads.
// Button 0 is the primary pointer for play: the mouse button or the first touch, and on desktop
// also Space. Space never reaches the UI: the event system reads only the real pointer
// (PointerHeld, PointerEventCount/GetPointerEvent).
class Input {
public:
    static constexpr int MAX_POINTER_EVENTS = 16;
    static constexpr int MOUSE_BUTTONS = 3;

    // Held now; went down / up this frame (both can be true after a quick tap).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels, origin bottom left.
    static glm::vec2 mousePosition();
    static int touchCount();

    // Escape also reads true while the back button is.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);

    // The real pointer alone, without Space.
    static bool PointerHeld();
    // True while the real pointer is down or changed this frame: a press the UI may own.
    static bool IsPointerForUi();
    static int PointerEventCount();
    static const PointerEvent& GetPointerEvent(int index);

    // Feeding. BeginFrame clears this frame's edges and pointer events.
    static void BeginFrame();
    // The real pointer at (x, y) screen pixels, origin bottom left; a call with the same
    // `down` only moves it.
    static void SetPointer(bool down, float x, float y);
    static void SetMouseButton(int button, bool down);  // buttons 1 and 2; button 0 is SetPointer
    static void SetTouchCount(int count);
    static void SetKey(KeyCode key, bool down);
    // Everything released and forgotten (tests, focus loss).
    static void Reset();

private:
    struct State;
    static State& state();
};

}  // namespace engine
