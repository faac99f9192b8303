#pragma once

#include <cstdint>

namespace engine {

// What the phone does to a running game, as a script or a test asks for it.
enum class LifecycleEvent {
    Background,   // will enter, then did enter the background
    Foreground,   // will enter, then did enter the foreground
    LowMemory,    // the system is short of memory
    ContextLost,  // the GL context is destroyed and made anew (in the background)
};

enum class TouchPhase { Down, Move, Up };

// The backend's event source seen from above: each backend turns these into what its own
// events would have done (the window's pump as SDL's application and finger events).
class PlatformEvents {
public:
    virtual ~PlatformEvents() = default;
    // False when this backend has no such thing (no GL context headless).
    virtual bool Simulate(LifecycleEvent event) = 0;
    // A finger at screen pixels (x, y), origin bottom left.
    virtual void SimulateTouch(TouchPhase phase, std::int64_t finger, float x, float y) = 0;
};

}  // namespace engine
