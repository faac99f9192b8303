#pragma once

namespace sdk {

// The store's handle for one review flow, valid for one launch.
struct PlayReviewInfo {
    int flowId = 0;
};

}  // namespace sdk
