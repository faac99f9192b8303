#pragma once

#include "engine/core/Behaviour.h"

namespace sdk {

// The persistent object the advert stand-in runs its real-time countdowns on.
class AdvertRunner : public engine::Behaviour {
public:
    AdvertRunner() = default;
};

}  // namespace sdk
