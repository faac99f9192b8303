#pragma once

#include <string_view>

#include "engine/effects/AnimatorController.h"

namespace engine {

// Where an animator is: which state, and how far into it. `normalizedTime` is seconds into
// the state over the clip's length; it keeps counting past 1, one whole number per loop
// (and past 1 for a clip that does not loop, while its last pose holds).
struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the state's clip (1 for a state without one)
    float speed = 1.0f;   // the state's speed times the animator's
    bool loop = false;

    bool IsName(std::string_view stateName) const { return AnimatorController::NameHash(stateName) == shortNameHash; }
};

}  // namespace engine
