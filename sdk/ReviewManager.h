#pragma once

#include <memory>
#include <variant>

#include "sdk/PlayReviewInfo.h"
#include "sdk/ServiceNames.h"
#include "sdk/StoreOperation.h"

namespace sdk {

using ReviewFlowOperation = StoreOperation<PlayReviewInfo, ReviewErrorCode>;
using ReviewLaunchOperation = StoreOperation<std::monostate, ReviewErrorCode>;

// Client of the store's in-app review service. The stand-in answers in the next frame with
// the outcomes of the service settings (review.requestError, review.launchError); a launch
// that succeeds writes one line, as the store's dialog would appear then.
class ReviewManager {
public:
    std::shared_ptr<ReviewFlowOperation> RequestReviewFlow();
    std::shared_ptr<ReviewLaunchOperation> LaunchReviewFlow(const PlayReviewInfo& info);

    // Tests: flows requested and launched, over every client.
    static int requestCount();
    static int launchCount();
    static void ResetCounts();
};

}  // namespace sdk
