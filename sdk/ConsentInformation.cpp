/*
 * Keeps one process-wide consent record and refreshes it from the service settings. Update notes
 * the request at once but applies the status and form availability later, from the main-thread
 * queue, so the getters return the old values until then. The consent form writes the status
 * directly through SetConsentStatus.
 */
#include "sdk/ConsentInformation.h"

#include "engine/web/MainThreadQueue.h"
#include "sdk/ServiceSettings.h"

namespace sdk {

namespace {

struct ConsentState {
    ConsentStatus status = ConsentStatus::Unknown;
    bool formAvailable = false;
    std::optional<ConsentRequestParameters> lastRequest;
    int updates = 0;
};

ConsentState& State() {
    static ConsentState state;
    return state;
}

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& request, UpdateCallback onDone) {
    ConsentState& s = State();
    // Recorded before the outcome is known, so failed updates show up in lastRequest and
    // updateCount too.
    s.lastRequest = request;
    ++s.updates;
    const ServiceSettings& settings = ServiceSettings::Current();
    std::optional<FormError> error;
    if (!settings.consentUpdateError.empty()) error = FormError{1, settings.consentUpdateError};
    const ConsentStatus status = settings.consentStatus;
    const bool available = settings.consentFormAvailable;
    engine::MainThreadQueue::Attach();
    engine::MainThreadQueue::Post([error, status, available, onDone = std::move(onDone)] {
        // A failed update leaves the earlier status and availability in place. On success both are
        // stored before the callback, which can therefore read them.
        if (!error) {
            State().status = status;
            State().formAvailable = available;
        }
        if (onDone) onDone(error);
    });
}

ConsentStatus ConsentInformation::GetConsentStatus() { return State().status; }

bool ConsentInformation::IsConsentFormAvailable() { return State().formAvailable; }

void ConsentInformation::SetConsentStatus(ConsentStatus status) { State().status = status; }

void ConsentInformation::Reset() { State() = ConsentState{}; }

const std::optional<ConsentRequestParameters>& ConsentInformation::lastRequest() { return State().lastRequest; }

int ConsentInformation::updateCount() { return State().updates; }

}  // namespace sdk
