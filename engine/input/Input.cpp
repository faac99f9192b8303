/*
 * Keeps one input snapshot for the whole process and turns the reports fed to it into held, down
 * and up flags. BeginFrame clears the edges, the Set functions then compare each report with the
 * stored state and raise an edge on a real change, and the getters read the result. The real
 * pointer is stored apart from button 0, which is the union of that pointer and Space, so play and
 * the UI can be given different answers.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

struct KeyState {
    bool held = false;
    bool down = false;
    bool up = false;
};

// Guards the key array: the enum value serves as the index, so None and Count are both refused.
bool ValidKey(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }

}  // namespace

struct Input::State {
    KeyState keys[static_cast<int>(KeyCode::Count)]{};
    KeyState buttons[MOUSE_BUTTONS]{};  // [0] is the play pointer: the real pointer or Space
    bool realPointerHeld = false;
    bool realPointerChanged = false;
    glm::vec2 pointerPosition{0.0f};
    int touches = 0;
    PointerEvent pointerEvents[MAX_POINTER_EVENTS]{};
    int pointerEventCount = 0;
    std::uint64_t nextSerial = 1;

    KeyState& Key(KeyCode key) { return keys[static_cast<int>(key)]; }
    bool PlayPointerHeld() { return realPointerHeld || Key(KeyCode::Space).held; }

    // Button 0 is held while either the real pointer or Space is; its edges follow that
    // union, so Space pressed during a mouse hold gives no second "down".
    void UpdatePlayPointer(bool wasHeld) {
        const bool held = PlayPointerHeld();
        KeyState& b = buttons[0];
        b.held = held;
        if (held && !wasHeld) b.down = true;
        if (!held && wasHeld) b.up = true;
    }
};

Input::State& Input::state() {
    static State s;
    return s;
}

bool Input::GetMouseButton(int button) {
    if (button < 0 || button >= MOUSE_BUTTONS) return false;
    return state().buttons[button].held;
}

bool Input::GetMouseButtonDown(int button) {
    if (button < 0 || button >= MOUSE_BUTTONS) return false;
    return state().buttons[button].down;
}

bool Input::GetMouseButtonUp(int button) {
    if (button < 0 || button >= MOUSE_BUTTONS) return false;
    return state().buttons[button].up;
}

glm::vec2 Input::mousePosition() { return state().pointerPosition; }

int Input::touchCount() { return state().touches; }

bool Input::GetKey(KeyCode key) {
    if (!ValidKey(key)) return false;
    State& s = state();
    // One-way: Back answers for Escape, while a query for Back looks at its own state alone.
    if (key == KeyCode::Escape && s.Key(KeyCode::Back).held) return true;
    return s.Key(key).held;
}

bool Input::GetKeyDown(KeyCode key) {
    if (!ValidKey(key)) return false;
    State& s = state();
    if (key == KeyCode::Escape && s.Key(KeyCode::Back).down) return true;
    return s.Key(key).down;
}

bool Input::GetKeyUp(KeyCode key) {
    if (!ValidKey(key)) return false;
    State& s = state();
    if (key == KeyCode::Escape && s.Key(KeyCode::Back).up) return true;
    return s.Key(key).up;
}

bool Input::PointerHeld() { return state().realPointerHeld; }

// On the frame of a lift realPointerHeld is already false; the changed flag keeps that frame
// counted.
bool Input::IsPointerForUi() { return state().realPointerHeld || state().realPointerChanged; }

int Input::PointerEventCount() { return state().pointerEventCount; }

const PointerEvent& Input::GetPointerEvent(int index) {
    // Static, so the reference returned for an index out of range stays valid after the call.
    static const PointerEvent none{};
    const State& s = state();
    if (index < 0 || index >= s.pointerEventCount) return none;
    return s.pointerEvents[index];
}

void Input::BeginFrame() {
    State& s = state();
    // `held` is left alone, since it must last across frames until a release is reported.
    for (KeyState& k : s.keys) k.down = k.up = false;
    for (KeyState& b : s.buttons) b.down = b.up = false;
    s.realPointerChanged = false;
    s.pointerEventCount = 0;
}

void Input::SetPointer(bool down, float x, float y) {
    State& s = state();
    // Stored before the early return, so a drag, which repeats the same `down`, still moves the
    // pointer.
    s.pointerPosition = {x, y};
    if (down == s.realPointerHeld) return;
    // Sampled before realPointerHeld changes: UpdatePlayPointer finds its edges by comparing the
    // union before and after.
    const bool wasHeld = s.PlayPointerHeld();
    s.realPointerHeld = down;
    s.realPointerChanged = true;
    if (s.pointerEventCount < MAX_POINTER_EVENTS) {
        s.pointerEvents[s.pointerEventCount++] = PointerEvent{down, s.pointerPosition, s.nextSerial};
    } else {
        Log::Warning("Input: more than " + std::to_string(MAX_POINTER_EVENTS) +
                     " pointer changes in one frame; the UI misses the rest");
    }
    // Advances even for a dropped event: with serials 1 to 16 stored, a 17th change is lost and
    // the next one kept gets 18.
    ++s.nextSerial;
    s.UpdatePlayPointer(wasHeld);
}

void Input::SetMouseButton(int button, bool down) {
    // Button 0 is refused because its state is derived from the pointer and Space.
    if (button <= 0 || button >= MOUSE_BUTTONS) return;
    KeyState& b = state().buttons[button];
    if (b.held == down) return;
    b.held = down;
    (down ? b.down : b.up) = true;
}

void Input::SetTouchCount(int count) { state().touches = count < 0 ? 0 : count; }

void Input::SetKey(KeyCode key, bool down) {
    if (!ValidKey(key)) return;
    State& s = state();
    KeyState& k = s.Key(key);
    if (k.held == down) return;
    const bool wasHeld = s.PlayPointerHeld();
    k.held = down;
    (down ? k.down : k.up) = true;
    if (key == KeyCode::Space) s.UpdatePlayPointer(wasHeld);
}

void Input::Reset() {
    // nextSerial is kept, so a reader that remembers the last serial it saw still recognises
    // events after a reset as new.
    State& s = state();
    for (KeyState& k : s.keys) k = {};
    for (KeyState& b : s.buttons) b = {};
    s.realPointerHeld = false;
    s.realPointerChanged = false;
    s.touches = 0;
    s.pointerEventCount = 0;
}

}  // namespace engine
