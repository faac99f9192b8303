#pragma once

#include "engine/core/FrameSystem.h"

namespace engine {

// The headless stand-in for the window's event pump: a new frame of input, with nothing
// arriving but what a script feeds after it.
class HeadlessEvents : public FrameSystem {
public:
    void OnPlatformEvents() override;
};

}  // namespace engine
