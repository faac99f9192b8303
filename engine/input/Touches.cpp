/*
 * Reduces several fingers to one pointer for Input, plus a count of the fingers down.
 */
#include "engine/input/Touches.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

void Touches::Down(std::int64_t finger, float x, float y) {
    if (std::find(down.begin(), down.end(), finger) != down.end()) return;
    down.push_back(finger);
    // A lifted primary is not replaced by a finger already down: with A and B down and A lifted, B
    // stays a mere count and the next new finger becomes primary.
    if (!hasPrimary) {
        hasPrimary = true;
        primary = finger;
        Input::SetPointer(true, x, y);
    }
    Input::SetTouchCount(static_cast<int>(down.size()));
}

void Touches::Move(std::int64_t finger, float x, float y) {
    if (hasPrimary && finger == primary) Input::SetPointer(true, x, y);
}

void Touches::Up(std::int64_t finger, float x, float y) {
    const auto it = std::find(down.begin(), down.end(), finger);
    if (it == down.end()) return;
    down.erase(it);
    if (hasPrimary && finger == primary) {
        hasPrimary = false;
        Input::SetPointer(false, x, y);
    }
    Input::SetTouchCount(static_cast<int>(down.size()));
}

void Touches::Reset() {
    down.clear();
    hasPrimary = false;
}

}  // namespace engine
