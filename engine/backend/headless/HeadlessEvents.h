#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/core/PlatformEvents.h"
#include "engine/input/Touches.h"

namespace engine {

// The headless stand-in for the window's event pump: a new frame of input, with nothing
// arriving but what a script feeds after it. The life cycle and touches a script asks for act
// as the window's would; there is no GL context to lose.
class HeadlessEvents : public FrameSystem, public PlatformEvents {
public:
    void OnPlatformEvents() override;

    bool Simulate(LifecycleEvent event) override;
    void SimulateTouch(TouchPhase phase, std::int64_t finger, float x, float y) override;

private:
    Touches touches;
};

}  // namespace engine
