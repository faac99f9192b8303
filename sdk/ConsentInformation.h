#pragma once

#include <functional>
#include <optional>

#include "sdk/ConsentRequestParameters.h"
#include "sdk/FormError.h"
#include "sdk/ServiceNames.h"

namespace sdk {

// The consent SDK's record of the player's consent. An update reports its completion on the
// main thread in a later frame; the status and form availability it reports come from the
// service settings (consent.status, consent.formAvailable, consent.updateError).
class ConsentInformation {
public:
    using UpdateCallback = std::function<void(std::optional<FormError>)>;

    static void Update(const ConsentRequestParameters& request, UpdateCallback onDone);
    static ConsentStatus GetConsentStatus();
    static bool IsConsentFormAvailable();

    // Used by the consent form when the player answers it.
    static void SetConsentStatus(ConsentStatus status);
    // Forgets everything (tests; a real SDK offers the same for debugging).
    static void Reset();

    // Tests: the last request and how many updates were asked for.
    static const std::optional<ConsentRequestParameters>& lastRequest();
    static int updateCount();
};

}  // namespace sdk
