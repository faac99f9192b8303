/*
 * Simulates loading and showing a consent form, with failures and the resulting status taken from
 * the service settings. Load and a refused Show report through the main-thread queue, while a
 * shown form reports when its overlay is answered. Answering also writes the new status into
 * ConsentInformation, which is where the rest of the game reads it.
 */
#include "sdk/ConsentForm.h"

#include "engine/core/GameObject.h"
#include "engine/web/MainThreadQueue.h"
#include "sdk/ConsentInformation.h"
#include "sdk/ServiceSettings.h"
#include "sdk/StandInOverlay.h"

namespace sdk {

namespace {
int loads = 0;
int shows = 0;
}  // namespace

void ConsentForm::Load(LoadCallback onDone) {
    // Copied now, so a settings change before the queued call runs does not alter this load.
    const std::string loadError = ServiceSettings::Current().consentLoadError;
    engine::MainThreadQueue::Attach();
    engine::MainThreadQueue::Post([loadError, onDone = std::move(onDone)] {
        if (!loadError.empty()) {
            if (onDone) onDone(nullptr, FormError{2, loadError});
            return;
        }
        ++loads;
        if (onDone) onDone(std::make_shared<ConsentForm>(), std::nullopt);
    });
}

void ConsentForm::Show(ShowCallback onDismissed) {
    const ServiceSettings& settings = ServiceSettings::Current();
    if (!settings.consentShowError.empty() || overlay) {
        // An overlay already up takes precedence over a configured error; both use code 3.
        const FormError error =
            overlay ? FormError{3, "The consent form is already showing"} : FormError{3, settings.consentShowError};
        engine::MainThreadQueue::Attach();
        engine::MainThreadQueue::Post([error, onDismissed = std::move(onDismissed)] {
            if (onDismissed) onDismissed(error);
        });
        return;
    }
    ++shows;
    overlay = StandInOverlay::Show(
        OVERLAY_NAME, "Consent form (stand-in for the consent SDK)",
        "Ringfall and its partners would like to use data about this device to measure the game and show "
        "adverts. Your answer is kept by the consent SDK.",
        {{CONSENT_BUTTON, "Consent"}, {DO_NOT_CONSENT_BUTTON, "Do not consent"}},
        [onDismissed = std::move(onDismissed)](int) {
            // Both buttons lead here and the choice is ignored. The status is set before the
            // callback, so the callback already reads the new value.
            ConsentInformation::SetConsentStatus(ServiceSettings::Current().consentStatusAfterDismiss);
            if (onDismissed) onDismissed(std::nullopt);
        });
}

int ConsentForm::loadCount() { return loads; }
int ConsentForm::showCount() { return shows; }
void ConsentForm::ResetCounts() {
    loads = 0;
    shows = 0;
}

}  // namespace sdk
