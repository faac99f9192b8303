#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/AnalyticsOutbox.h"

namespace engine {
class WebRequest;
}

namespace sdk {

// Sends the outbox to the collector address of the service settings, as JSON batches over
// HTTPS on a worker thread, one batch at a time. With no collector set nothing leaves the
// machine. Events stay in the outbox, marked, once the collector has taken them.
class AnalyticsUploader {
public:
    static AnalyticsUploader& Shared();

    // Main thread: starts sending the oldest waiting events unless a batch is in flight.
    void Kick();
    bool busy() const { return sending; }
    // Forgets a batch in flight (tests).
    void Reset();

    // {"app", "version", "events": [...]} for the given events.
    static std::string BatchJson(const std::vector<AnalyticsOutbox::Record>& records);

    static constexpr int BATCH_SIZE = 50;
    static constexpr float TIMEOUT_SEC = 10.0f;

private:
    void OnSent(engine::WebRequest* request);

    std::shared_ptr<engine::WebRequest> inFlight;
    std::vector<long long> batchIds;
    std::string batchDir;
    bool sending = false;
    bool warned = false;
};

}  // namespace sdk
