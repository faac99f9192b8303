#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "game/persistence/PrefsKeys.h"
#include "sdk/PlayReviewInfo.h"

namespace sdk {
class ReviewManager;
}

namespace game {

// Counts its starts in the preferences store and asks the store for its review dialog on the
// third one; a button can ask at any time.
class ReviewManagerCaller : public engine::Behaviour {
public:
    static constexpr const char* SESSION_COUNT_PREFS_NAME = PrefsKeys::SESSION_COUNT;
    static constexpr int REVIEW_SESSION = 3;

    ReviewManagerCaller();
    ~ReviewManagerCaller() override;
    ReviewManagerCaller(const ReviewManagerCaller&) = delete;
    ReviewManagerCaller& operator=(const ReviewManagerCaller&) = delete;

    // Counts this start, saves the count, and on the third start asks for a review.
    void Start() override;

    // Button: asks for a review whatever the count, which it leaves alone.
    void RequestAndroidReview();

private:
    engine::Routine RequestReview();

    std::shared_ptr<sdk::ReviewManager> _reviewManager;
    sdk::PlayReviewInfo _playReviewInfo;
};

}  // namespace game
