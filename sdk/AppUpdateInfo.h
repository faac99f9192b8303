#pragma once

#include "sdk/ServiceNames.h"

namespace sdk {

// What the store says about a newer version of the game.
struct AppUpdateInfo {
    UpdateAvailability updateAvailability = UpdateAvailability::Unknown;
    int availableVersionCode = 0;
};

}  // namespace sdk
