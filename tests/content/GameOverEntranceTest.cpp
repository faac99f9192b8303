#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/GameSceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PanelEntrance.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UIController.h"

using namespace engine;
using scenetest::DT;
using scenetest::GameSceneFixture;

namespace {

// The game-over panel against the ball's burst: unseen and untouchable at first, then in and
// still well inside the beat, while the revive countdown keeps its own seconds.
class GameOverEntranceTest : public GameSceneFixture {
protected:
    // Every ring an obstacle: the first drive loses. Returns once the panel is up, in the
    // frame of the hit.
    void LoseARun() {
        SetLevels(2, 20, 1);
        LoadGame();
        ASSERT_TRUE(Click("TapToPlayButton"));
        Frames(1);
        holding.hold = true;
        for (int f = 0; f < 600 && !Shown("GameOverPanel"); ++f) runtime.Frame(DT);
        holding.hold = false;
        ASSERT_TRUE(Shown("GameOverPanel"));
    }

    // What the player sees of a card and whether a tap at its button reaches that button.
    struct Look {
        float alpha;
        bool onRest;
        bool tapReaches;
    };
    Look LookAt(const std::string& card, const std::string& button, float restY) {
        GameObject* c = Object(card);
        GameObject* b = EventSystem::FindButtonByName(button);
        if (!c || !b) return {0.0f, false, false};
        ui.Build();
        const float y = RectTransform::Of(c->transform()->parent()->gameObject())->anchoredPosition().y;
        const std::optional<glm::vec2> at = EventSystem::ScreenCenterOf(b);
        Selectable* taker = at ? EventSystem::HandlerOf(EventSystem::Raycast(*at)) : nullptr;
        return {UiGroupState::At(c).alpha, y == restY, taker && taker->gameObject() == b && taker->IsInteractable()};
    }

    UiSystem ui;
};

TEST_F(GameOverEntranceTest, ThePanelWaitsOutTheBurstThenIsInAndStillBeforeTheBeatEnds) {
    LoseARun();
    // Frames after the hit (60 per second), and what the revive offer is then.
    struct Moment {
        int frame;
        bool seen;
        bool settled;
    };
    const std::vector<Moment> moments = {
        {0, false, false}, {1, false, false}, {8, false, false}, {14, false, false},
        {16, true, false}, {20, true, false}, {33, true, true},  {60, true, true},
    };
    int frame = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE("frame " + std::to_string(m.frame) + " after the hit");
        Frames(m.frame - frame);
        frame = m.frame;
        const Look offer = LookAt("ReviveCard", "ReviveAdsButton", 60.0f);
        EXPECT_EQ(offer.alpha > 0.0f, m.seen);
        EXPECT_EQ(offer.tapReaches, m.seen) << "a touch goes through the panel while it is unseen";
        if (m.settled) {
            EXPECT_EQ(offer.alpha, 1.0f);
            EXPECT_TRUE(offer.onRest);
        }
        // The plain card under the offer stays unseen as long as the offer covers it.
        EXPECT_EQ(LookAt("GameOverCard", "RetryButton", 60.0f).alpha, 0.0f);
    }
    EXPECT_LE(game::UIController::GAME_OVER_PANEL_DELAY_SEC + PanelEntrance::CARD_SEC, 0.55f);
}

TEST_F(GameOverEntranceTest, TheCountdownStillShowsEverySecondAndSkipBringsInThePlainCard) {
    LoseARun();
    // The seconds shown, in order, each shown once, and the offer gone at six seconds.
    std::vector<std::string> shown;
    int closedAt = -1;
    for (int f = 0; f <= 7 * 60; ++f) {
        if (!Shown("ReviveOffer")) {
            closedAt = f;
            break;
        }
        const std::string text = TextOf("ReviveTimerText");
        if (shown.empty() || shown.back() != text) shown.push_back(text);
        runtime.Frame(DT);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Time Left: 5", "Time Left: 4", "Time Left: 3", "Time Left: 2",
                                               "Time Left: 1", "Time Left: 0"}));
    // Six waits of a second, each over on the first frame at or past it.
    EXPECT_GE(closedAt, 6 * 60);
    EXPECT_LE(closedAt, 6 * 60 + 6);
    // The plain card, uncovered, comes in at once: its wait was spent under the offer.
    Frames(25);
    EXPECT_EQ(LookAt("GameOverCard", "RetryButton", 60.0f).alpha, 1.0f);
    EXPECT_TRUE(LookAt("GameOverCard", "RetryButton", 60.0f).tapReaches);

    // Another loss, the offer skipped: the plain card slides in at once.
    runtime.UnloadAll();
    LoseARun();
    Frames(30);  // into the offer
    ASSERT_TRUE(Click("SkipButton"));
    EXPECT_FALSE(Shown("ReviveOffer"));
    Frames(1);
    const Look entering = LookAt("GameOverCard", "RetryButton", 60.0f);
    EXPECT_GT(entering.alpha, 0.0f);
    EXPECT_FALSE(entering.onRest) << "it slides in";
    Frames(20);
    const Look plain = LookAt("GameOverCard", "RetryButton", 60.0f);
    EXPECT_EQ(plain.alpha, 1.0f);
    EXPECT_TRUE(plain.onRest);  // (the skip's interstitial lies over it now)
}

TEST_F(GameOverEntranceTest, APlainLossWaitsAsLongAsTheOfferAndTheHudScoreIsAwayMeanwhile) {
    LoseARun();
    EXPECT_FALSE(Shown("ScoreText")) << "the HUD score would show above the panel";
    Ui()->DisableReviveCountdown();
    Ui()->DisableGameOverPanel();
    Ui()->ProgressBar->SetActive(true);
    EXPECT_TRUE(Shown("ScoreText")) << "back with the level badges after a revive";
    Ui()->ShowGameOverPanel(false);
    EXPECT_FALSE(Shown("ScoreText"));
    Frames(14);
    EXPECT_EQ(LookAt("GameOverCard", "RetryButton", 60.0f).alpha, 0.0f);
    EXPECT_FALSE(LookAt("GameOverCard", "RetryButton", 60.0f).tapReaches);
    Frames(19);
    const Look plain = LookAt("GameOverCard", "RetryButton", 60.0f);
    EXPECT_EQ(plain.alpha, 1.0f);
    EXPECT_TRUE(plain.onRest);
    EXPECT_TRUE(plain.tapReaches);
}

}  // namespace
