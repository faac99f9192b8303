/*
 * Begins each input frame and turns simulated life-cycle events and touches into calls on the
 * current Runtime and the touch tracker.
 */
#include "engine/backend/headless/HeadlessEvents.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

void HeadlessEvents::OnPlatformEvents() { Input::BeginFrame(); }

bool HeadlessEvents::Simulate(LifecycleEvent event) {
    Runtime* runtime = Runtime::Current();
    // With no runtime there is nothing to receive the event, and the caller learns it was not
    // acted on.
    if (!runtime) return false;
    switch (event) {
        case LifecycleEvent::Background: runtime->SetInBackground(true); return true;
        case LifecycleEvent::Foreground: runtime->SetInBackground(false); return true;
        case LifecycleEvent::LowMemory: runtime->LowMemory(); return true;
        case LifecycleEvent::ContextLost: return false;
    }
    // Reached only by a value outside the cases above.
    return false;
}

void HeadlessEvents::SimulateTouch(TouchPhase phase, std::int64_t finger, float x, float y) {
    switch (phase) {
        case TouchPhase::Down: touches.Down(finger, x, y); break;
        case TouchPhase::Move: touches.Move(finger, x, y); break;
        case TouchPhase::Up: touches.Up(finger, x, y); break;
    }
}

}  // namespace engine
