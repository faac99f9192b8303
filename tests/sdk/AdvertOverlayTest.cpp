/*
 * Plays adverts through the overlay and watches its banner, close button and countdown. A test
 * asks Adverts for an advert, and a frame later the overlay shows it; closing it or letting it run
 * out reaches the test through the callback. Adverts is used through static calls, so the fixture
 * resets it around each test, and it turns auto-close off before the overlay is made.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "sdk/AdvertOverlay.h"
#include "sdk/Adverts.h"

using namespace engine;

namespace {

constexpr double DT = 1.0 / 60.0;

class AdvertOverlayTest : public ::testing::Test {
protected:
    AdvertOverlayTest() {
        sdk::Adverts::ResetForTests();
        sdk::Adverts::SetAutoClose(false);
        overlay = sdk::AdvertOverlay::Ensure();
        runtime.Frame(DT);
    }
    ~AdvertOverlayTest() override {
        runtime.UnloadAll();
        sdk::Adverts::ResetForTests();
    }
    // Rounds to the nearest whole frame, so a quotient such as 65.999 still runs 66.
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / DT + 0.5); ++i) runtime.Frame(DT);
    }
    // Looks the button up afresh on each call and gives null when none of that name is found.
    static Button* Close() {
        GameObject* g = EventSystem::FindButtonByName(sdk::AdvertOverlay::CLOSE_BUTTON_NAME);
        return g ? g->GetComponent<Button>() : nullptr;
    }

    Runtime runtime;
    sdk::AdvertOverlay* overlay = nullptr;
};

TEST_F(AdvertOverlayTest, IsOneObjectKeptAcrossLoadsAndShowsTheBannerWhileOneIsUp) {
    EXPECT_EQ(sdk::AdvertOverlay::Ensure(), overlay);
    EXPECT_FALSE(overlay->banner->activeSelf());
    sdk::Adverts::ShowBanner(sdk::Adverts::BannerPosition::Bottom, sdk::Adverts::BannerType::SmartBanner);
    runtime.Frame(DT);
    EXPECT_TRUE(overlay->banner->activeSelf());
    sdk::Adverts::HideBanner();
    runtime.Frame(DT);
    EXPECT_FALSE(overlay->banner->activeSelf());
}

TEST_F(AdvertOverlayTest, AnInterstitialClosesOnlyAfterTwoSeconds) {
    bool closed = false;
    sdk::Adverts::ShowInterstitial([&closed] { closed = true; });
    runtime.Frame(DT);
    EXPECT_TRUE(overlay->screen->activeSelf());
    ASSERT_NE(Close(), nullptr);
    EXPECT_FALSE(Close()->IsInteractable());
    Run(1.0);
    EXPECT_FALSE(Close()->IsInteractable());
    // With the first frame and the second already run, this makes about 2.12 s, just past the
    // wait.
    Run(1.1);
    ASSERT_TRUE(Close()->IsInteractable());
    EXPECT_EQ(overlay->closeLabel->text(), "Close");
    Close()->onClick.Raise();
    runtime.Frame(DT);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(overlay->screen->activeSelf());
}

TEST_F(AdvertOverlayTest, ARewardedVideoCountsDownAndEarnsOnlyWhenItRunsOut) {
    // -1 tells a callback that never came from one that reported no reward.
    int earned = -1;
    sdk::Adverts::ShowRewarded([&earned](bool e) { earned = e ? 1 : 0; });
    runtime.Frame(DT);
    EXPECT_EQ(overlay->countdownText->text(), "5");
    Run(2.0);
    // The seconds left are rounded up: about 2.02 of 5 have passed, and the remaining 2.98 shows
    // as 3.
    EXPECT_EQ(overlay->countdownText->text(), "3");
    Close()->onClick.Raise();
    runtime.Frame(DT);
    EXPECT_EQ(earned, 0) << "closed early: no reward";

    sdk::Adverts::ShowRewarded([&earned](bool e) { earned = e ? 1 : 0; });
    Run(5.1);
    EXPECT_EQ(earned, 1);
    EXPECT_FALSE(overlay->screen->activeSelf());
}

}  // namespace
