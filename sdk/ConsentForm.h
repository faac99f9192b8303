#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "sdk/FormError.h"

namespace engine {
class GameObject;
}

namespace sdk {

// The consent SDK's own form. Loading reports on the main thread in a later frame; showing
// puts up a labelled overlay with "Consent" and "Do not consent", and either answer dismisses
// it, sets the SDK's status to consent.statusAfterDismiss and reports the dismissal.
// Failures come from the service settings (consent.loadError, consent.showError).
class ConsentForm {
public:
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>;
    using ShowCallback = std::function<void(std::optional<FormError>)>;

    static void Load(LoadCallback onDone);
    void Show(ShowCallback onDismissed);
    bool isShowing() const { return static_cast<bool>(overlay); }

    // Tests: forms loaded and shown so far.
    static int loadCount();
    static int showCount();
    static void ResetCounts();

    static constexpr const char* OVERLAY_NAME = "ConsentFormOverlay";
    static constexpr const char* CONSENT_BUTTON = "ConsentFormConsentButton";
    static constexpr const char* DO_NOT_CONSENT_BUTTON = "ConsentFormDoNotConsentButton";

private:
    engine::Ref<engine::GameObject> overlay;
};

}  // namespace sdk
