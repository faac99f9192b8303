#pragma once

#include "sdk/ConsentDebugSettings.h"

namespace sdk {

// What the game tells the consent SDK when it asks for the consent information.
struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

}  // namespace sdk
