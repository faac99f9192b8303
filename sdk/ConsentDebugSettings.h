#pragma once

#include <string>
#include <vector>

#include "sdk/ServiceNames.h"

namespace sdk {

// Testing aids of a consent request: a pretend geography, honoured on the listed devices.
struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

}  // namespace sdk
