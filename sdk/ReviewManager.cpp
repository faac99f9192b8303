/*
 * Answers review requests with outcomes taken from the service settings. The result is fixed when
 * the call is made, then a task posted to the main-thread queue finishes the returned operation.
 * The counters and flow numbers below are shared by all clients.
 */
#include "sdk/ReviewManager.h"

#include "engine/core/Log.h"
#include "engine/web/MainThreadQueue.h"
#include "sdk/ServiceSettings.h"

namespace sdk {

namespace {
int requests = 0;
int launches = 0;
// Starts at 1 because 0 marks an info without a flow; ResetCounts leaves it running.
int nextFlowId = 1;
}  // namespace

std::shared_ptr<ReviewFlowOperation> ReviewManager::RequestReviewFlow() {
    ++requests;
    const ReviewErrorCode code = ServiceSettings::Current().reviewRequestError;
    auto op = std::make_shared<ReviewFlowOperation>();
    PlayReviewInfo info;
    if (code == ReviewErrorCode::NoError) info.flowId = nextFlowId++;
    engine::MainThreadQueue::Attach();
    // The queued task holds a weak reference, so an operation its caller has dropped is skipped.
    std::weak_ptr<ReviewFlowOperation> weak = op;
    engine::MainThreadQueue::Post([weak, code, info] {
        if (auto o = weak.lock()) o->Finish(code, info);
    });
    return op;
}

std::shared_ptr<ReviewLaunchOperation> ReviewManager::LaunchReviewFlow(const PlayReviewInfo& info) {
    ++launches;
    ReviewErrorCode code = ServiceSettings::Current().reviewLaunchError;
    // A configured error wins over this check. A failed request leaves flowId at 0, so launching
    // with its info ends here.
    if (code == ReviewErrorCode::NoError && info.flowId == 0) code = ReviewErrorCode::ErrorPlayReviewInfoInvalid;
    auto op = std::make_shared<ReviewLaunchOperation>();
    engine::MainThreadQueue::Attach();
    std::weak_ptr<ReviewLaunchOperation> weak = op;
    engine::MainThreadQueue::Post([weak, code] {
        if (code == ReviewErrorCode::NoError)
            engine::Log::Info("ReviewManager: the store's review dialog would show now");
        if (auto o = weak.lock()) o->Finish(code, std::monostate{});
    });
    return op;
}

int ReviewManager::requestCount() { return requests; }
int ReviewManager::launchCount() { return launches; }
void ReviewManager::ResetCounts() {
    requests = 0;
    launches = 0;
}

}  // namespace sdk
