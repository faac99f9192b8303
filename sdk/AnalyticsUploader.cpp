/*
 * Drains waiting analytics events to the configured collector in batches of up to 50, with one
 * request open at a time. Kick notes the ids and the outbox folder of what it sends, and OnSent
 * uses both to mark those events as uploaded. A success queues another Kick, so a backlog empties
 * batch by batch until nothing is pending; a failure ends the chain until something calls Kick
 * again.
 */
#include "sdk/AnalyticsUploader.h"

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"
#include "engine/web/MainThreadQueue.h"
#include "engine/web/WebRequest.h"
#include "sdk/ServiceSettings.h"

namespace sdk {

AnalyticsUploader& AnalyticsUploader::Shared() {
    static AnalyticsUploader uploader;
    return uploader;
}

std::string AnalyticsUploader::BatchJson(const std::vector<AnalyticsOutbox::Record>& records) {
    nlohmann::json batch;
    batch["app"] = "Ringfall";
    batch["version"] = engine::Application::version();
    batch["events"] = nlohmann::json::array();
    // ToJsonLine yields text, so it is parsed back to nest the event as an object instead of an
    // escaped string.
    for (const auto& r : records) batch["events"].push_back(nlohmann::json::parse(AnalyticsOutbox::ToJsonLine(r)));
    return batch.dump();
}

void AnalyticsUploader::Reset() {
    inFlight.reset();
    batchIds.clear();
    sending = false;
    warned = false;
}

void AnalyticsUploader::Kick() {
    if (sending) return;
    const std::string& collector = ServiceSettings::Current().collectorUrl;
    if (collector.empty() || !ServiceSettings::IsAllowedCollector(collector)) return;
    AnalyticsOutbox& outbox = AnalyticsOutbox::Shared();
    const std::vector<AnalyticsOutbox::Record> records = outbox.Pending(BATCH_SIZE);
    if (records.empty()) return;
    batchIds.clear();
    for (const auto& r : records) batchIds.push_back(r.id);
    batchDir = outbox.directory();
    sending = true;
    inFlight = engine::WebRequest::Post(collector, BatchJson(records), "application/json", TIMEOUT_SEC);
    inFlight->completed.Add([this](engine::AsyncOperation*) { OnSent(inFlight.get()); });
}

void AnalyticsUploader::OnSent(engine::WebRequest* request) {
    sending = false;
    if (!request) return;
    if (request->succeeded()) {
        warned = false;
        AnalyticsOutbox& outbox = AnalyticsOutbox::Shared();
        // The ids belong to one outbox folder. If the folder changed while the request ran,
        // marking them could hit unrelated events, so they are left alone.
        if (outbox.directory() == batchDir) outbox.MarkUploaded(batchIds);
        // The request is still raising its completion here; the next batch starts next frame.
        engine::MainThreadQueue::Post([this] { Kick(); });
    } else if (!warned) {
        // One line per run of failures; the events wait for the next event to try again.
        warned = true;
        engine::Log::Warning("Analytics: upload to " + request->url() + " failed: " + request->error());
    }
}

}  // namespace sdk
