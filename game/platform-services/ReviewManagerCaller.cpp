/*
 * Counts starts in the preferences and runs the store's review flow in two steps: a request, then
 * a launch with the info that the request returned. Start and the button both go through
 * RequestReview, and an error at either step is logged and ends the routine.
 */
#include "game/platform-services/ReviewManagerCaller.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "sdk/ReviewManager.h"

using namespace engine;

namespace game {

ReviewManagerCaller::ReviewManagerCaller() = default;
ReviewManagerCaller::~ReviewManagerCaller() = default;

void ReviewManagerCaller::Start() {
    const int count = PlayerPrefs::GetInt(SESSION_COUNT_PREFS_NAME, 0) + 1;
    PlayerPrefs::SetInt(SESSION_COUNT_PREFS_NAME, count);
    PlayerPrefs::Save();
    Log::Info("Current Session: " + std::to_string(count));
    // Tests for equality, not for at least: a stored 2 becomes 3 and asks, a stored 3 becomes 4
    // and does not. A failed request is therefore not repeated on later starts.
    if (count == REVIEW_SESSION) StartCoroutine(RequestReview());
}

void ReviewManagerCaller::RequestAndroidReview() { StartCoroutine(RequestReview()); }

Routine ReviewManagerCaller::RequestReview() {
    // Each request has its own client; this routine keeps its own even if another replaces the field.
    auto client = std::make_shared<sdk::ReviewManager>();
    _reviewManager = client;
    std::shared_ptr<sdk::ReviewFlowOperation> request = client->RequestReviewFlow();
    co_await request;
    if (request->Error() != sdk::ReviewErrorCode::NoError) {
        Log::Error("Review Request Failed: " + sdk::ToString(request->Error()));
        co_return;
    }
    _playReviewInfo = request->GetResult();
    std::shared_ptr<sdk::ReviewLaunchOperation> launch = client->LaunchReviewFlow(_playReviewInfo);
    co_await launch;
    if (launch->Error() != sdk::ReviewErrorCode::NoError)
        Log::Error("Review Launch Failed: " + sdk::ToString(launch->Error()));
}

}  // namespace game
