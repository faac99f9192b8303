/*
 * Checks when a review is asked for: on the third start of the component, or when the request
 * method is called directly, and not when the rate-us handler opens its popup. The start count
 * lives in the preferences and the request and launch totals in the SDK, so both outlast an
 * unloaded scene, and a test that needs a fresh count has to reset them.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/platform-services/RateUsHandler.h"
#include "game/platform-services/ReviewManagerCaller.h"
#include "game/platform-services/ServicesFixture.h"

using namespace engine;
using game::ReviewManagerCaller;

namespace {

class ReviewManagerCallerTest : public servicetest::ServicesFixture {
protected:
    // One start of the component, as one load of the scene that holds it.
    ReviewManagerCaller* StartOnce() {
        // Removes the previous component, so the one created below is the only one counting a
        // start.
        runtime.UnloadAll();
        auto* caller = GameObject::Create("ReviewManagerCaller")->AddComponent<ReviewManagerCaller>();
        Frames(5);
        return caller;
    }
};

TEST_F(ReviewManagerCallerTest, OnlyTheThirdStartAsksForAReview) {
    // Running totals, read at start - 1: for start 3 the index is 2 and the value 1. The later 1s
    // mean that no further request was made, as the counters are not reset in the loop.
    const int requestsAfter[] = {0, 0, 1, 1, 1};
    for (int start = 1; start <= 5; ++start) {
        SCOPED_TRACE(start);
        capture.Clear();
        StartOnce();
        EXPECT_EQ(Lines(LogLevel::Info, "Current Session: "),
                  std::vector<std::string>{"Current Session: " + std::to_string(start)});
        EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), start);
        EXPECT_EQ(sdk::ReviewManager::requestCount(), requestsAfter[start - 1]);
        EXPECT_EQ(sdk::ReviewManager::launchCount(), requestsAfter[start - 1]);
    }
    EXPECT_TRUE(Lines(LogLevel::Error).empty());
}

TEST_F(ReviewManagerCallerTest, TheButtonAsksAtAnyCountAndLeavesTheCountAlone) {
    ReviewManagerCaller* caller = StartOnce();
    caller->RequestAndroidReview();
    caller->RequestAndroidReview();  // close together: each runs on its own client
    Frames(5);
    // Both come from the direct calls; the single start reached a count of 1, which asks for
    // nothing.
    EXPECT_EQ(sdk::ReviewManager::requestCount(), 2);
    EXPECT_EQ(sdk::ReviewManager::launchCount(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount"), 1);
}

TEST_F(ReviewManagerCallerTest, FailuresAreErrorLinesWithTheCodeName) {
    struct Case {
        const char* label;
        sdk::ReviewErrorCode request;
        sdk::ReviewErrorCode launch;
        std::vector<std::string> errors;
        int launches;
    };
    const Case cases[] = {
        {"request",
         sdk::ReviewErrorCode::ErrorPlayStoreNotFound,
         sdk::ReviewErrorCode::NoError,
         {"Review Request Failed: ErrorPlayStoreNotFound"},
         0},
        {"launch",
         sdk::ReviewErrorCode::NoError,
         sdk::ReviewErrorCode::ErrorInternalError,
         {"Review Launch Failed: ErrorInternalError"},
         1},
        {"none", sdk::ReviewErrorCode::NoError, sdk::ReviewErrorCode::NoError, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        settings.reviewRequestError = c.request;
        settings.reviewLaunchError = c.launch;
        ApplySettings();
        sdk::ReviewManager::ResetCounts();
        // Keeps StartOnce at session 1. Without it the third case would be the third start, which
        // asks by itself, and launches would be 2 instead of 1.
        PlayerPrefs::DeleteAll();
        ReviewManagerCaller* caller = StartOnce();
        capture.Clear();
        caller->RequestAndroidReview();
        Frames(5);
        EXPECT_EQ(Lines(LogLevel::Error), c.errors);
        EXPECT_EQ(sdk::ReviewManager::launchCount(), c.launches);
    }
}

TEST_F(ReviewManagerCallerTest, RateUsButtonOnlyShowsThePopup) {
    GameObject* popup = GameObject::Create("PopRateUs");
    // Hidden first, so that being active afterwards shows the handler's work.
    popup->SetActive(false);
    auto* handler = GameObject::Create("RateUsButton")->AddComponent<game::RateUsHandler>();
    handler->popRateUsCanvas = popup;
    PlayerPrefs::DeleteAll();
    handler->OnRateUsButtonClicked();
    EXPECT_TRUE(popup->activeSelf());
    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
    EXPECT_EQ(sdk::ReviewManager::requestCount(), 0);
}

}  // namespace
