#pragma once

#include "engine/core/Behaviour.h"

namespace tween {

// The tween library's persistent object: other code starts timed routines on it when they
// must outlive the scene that asked for them (an audio clip's end, for one).
class TweenRunner : public engine::Behaviour {
public:
    TweenRunner() = default;
};

}  // namespace tween
