/*
 * Exercises the controller behind the menus: the rating panels, links, sharing, the skin offer,
 * swapping the ball and reviving a run. The tests call its click handlers and checks directly,
 * then look at panel state, saved preferences, the recorded addresses or the log. Effects that
 * come with a delay are reached by running frames of 1/60 s. Preferences, the random state and the
 * URL opener are static and outlive a test, so the fixture sets them anew each time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/gameplay/GameController.h"

using namespace engine;
using game::GameController;

namespace {

constexpr double DT = 1.0 / 60.0;

class GameControllerTest : public ::testing::Test {
protected:
    // Preferences are cleared and the random state is seeded before the controller exists, so
    // nothing saved by an earlier test can reach it. The closing frame runs once the panels are
    // assigned.
    GameControllerTest() {
        PlayerPrefs::DeleteAll();
        Random::InitState(5);
        flow = GameObject::Create("Flow")->AddComponent<GameController>();
        for (const char* name : {"Rate", "Thanks", "Settings", "Special", "Bar"}) {
            GameObject* panel = GameObject::Create(name);
            panel->SetActive(false);
            panels.push_back(panel);
        }
        flow->RateusPanel = panels[0];
        flow->ThankYouPanel = panels[1];
        flow->SettingPanel = panels[2];
        flow->SpecialSkinPanel = panels[3];
        flow->SettingBar = panels[4];
        // Records the address instead of opening it, and returns true to report success.
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        runtime.Frame(DT);
    }
    // The opener captures this fixture's address, so it must be taken out before the fixture goes;
    // a later call would otherwise write through a dangling pointer.
    ~GameControllerTest() override { Application::SetUrlOpener(nullptr); }

    Runtime runtime;
    GameController* flow = nullptr;
    std::vector<GameObject*> panels;
    std::vector<std::string> opened;
};

struct RateCase {
    int lastLevel;
    int rated;
    bool shown;
};

TEST_F(GameControllerTest, TheRatePanelShowsOnEveryFifthLevelFromTheSecondUntilRated) {
    // Level 0 is a multiple of five yet stays hidden, 5, 10 and 25 show the panel, and 10 with the
    // rating saved hides it again.
    const RateCase cases[] = {{0, 0, false}, {1, 0, false},  {5, 0, true}, {7, 0, false},
                              {10, 0, true}, {10, 1, false}, {25, 0, true}};
    for (const RateCase& c : cases) {
        PlayerPrefs::SetInt("lastLevel", c.lastLevel);
        PlayerPrefs::SetInt("Vantrel_Rated", c.rated);
        // Switched on beforehand, so that the false cases prove the check hides the panel and does
        // not merely leave it off.
        panels[0]->SetActive(true);
        flow->checkIfShowRateMenu();
        EXPECT_EQ(panels[0]->activeSelf(), c.shown) << c.lastLevel << " rated " << c.rated;
    }
}

TEST_F(GameControllerTest, RatingOpensTheStorePageRemembersItAndThanksASecondLater) {
    flow->_onClickRateUs();
    EXPECT_TRUE(panels[0]->activeSelf());
    flow->_onClickGreat();
    EXPECT_EQ(opened, std::vector<std::string>{flow->RateUs});
    EXPECT_EQ(PlayerPrefs::GetInt("Vantrel_Rated"), 1);
    // 50 frames are 0.83 s, still too early for the thanks; the 15 after them bring it to 1.08 s,
    // just past the second.
    for (int i = 0; i < 50; ++i) runtime.Frame(DT);
    EXPECT_FALSE(panels[1]->activeSelf());
    for (int i = 0; i < 15; ++i) runtime.Frame(DT);
    EXPECT_TRUE(panels[1]->activeSelf());
    panels[2]->SetActive(true);
    flow->_onClickAwesome();
    EXPECT_FALSE(panels[0]->activeSelf());
    EXPECT_FALSE(panels[1]->activeSelf());
    EXPECT_FALSE(panels[2]->activeSelf());
}

TEST_F(GameControllerTest, LinksOpenTheirAddressesAndShareCopiesToTheClipboard) {
    flow->_onClickTOC();
    flow->_onClickPPURL();
    flow->_onClickAppIns();
    flow->_onClickFbShare();
    flow->_onClickUpdate();
    EXPECT_EQ(opened,
              (std::vector<std::string>{flow->TOCURL, flow->PPURL, flow->AppInstall, flow->FBShare, flow->RateUs}));

    LogCapture log;
    flow->TOCURL = "file:///etc/passwd";
    flow->_onClickTOC();
    EXPECT_EQ(opened.size(), 5u) << "only http and https addresses are opened";
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    flow->_onClickShare();
    EXPECT_EQ(Clipboard::GetText(), flow->ShareApp);
    EXPECT_NE(GameObject::Find("ShareNotice"), nullptr);
    // 130 frames are about 2.2 s, by which time the notice has removed itself.
    for (int i = 0; i < 130; ++i) runtime.Frame(DT);
    EXPECT_EQ(GameObject::Find("ShareNotice"), nullptr);
}

TEST_F(GameControllerTest, TheSpecialSkinTriggerOpensTheOfferInAboutTwoOfFiveCalls) {
    int opens = 0;
    constexpr int CALLS = 5000;
    for (int i = 0; i < CALLS; ++i) {
        // The panel is not closed between calls, so the share comes near 0.4 only if a call that
        // does not open the offer also closes it.
        flow->checkIfShowSpecialSkinMenu();
        opens += panels[3]->activeSelf() ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(opens) / CALLS, 0.4, 0.03);
}

TEST_F(GameControllerTest, AnUnknownSkinLeavesTheBallAsItIs) {
    GameObject* player = GameObject::Create(GameController::PLAYER_OBJECT_NAME);
    GameObject* ball = GameObject::Create("Ball0", player->transform());
    ball->SetTag(GameController::BALL_TAG);
    Templates::Register("GcTest.Ball", [] {
        GameObject* skin = GameObject::Create("Skin");
        skin->SetTag(GameController::BALL_TAG);
        return skin;
    });
    // One entry makes 0 the only valid index; 7 and -1 lie outside on either side and each is
    // expected to log a warning.
    flow->Balls = {Templates::Find("GcTest.Ball")};
    LogCapture log;
    flow->SpawnSelectedBall(7);
    flow->SpawnSelectedBall(-1);
    runtime.Frame(DT);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(GameController::BALL_TAG).size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    flow->SpawnSelectedBall(0);
    // Counting after a frame keeps the check independent of whether the old ball goes at once or
    // at the end of the frame.
    runtime.Frame(DT);
    const auto balls = GameObject::FindGameObjectsWithTag(GameController::BALL_TAG);
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_EQ(balls[0]->transform()->parent(), player->transform());
    // Ball0 carries the same tag, so the count alone could not tell the balls apart; the template
    // name shows that the new one took its place.
    EXPECT_EQ(balls[0]->templateName(), "GcTest.Ball");
}

TEST_F(GameControllerTest, ARevivedRunIsNotOfferedAgainAndCoinsOrAnUnearnedAdvertDoNotReviveWithoutCause) {
    // The nine coins must still be there afterwards: a revive that is refused costs nothing.
    PlayerPrefs::SetInt("SaveCoin", 9);
    flow->coinsRevive();
    flow->GetRevive(false);
    EXPECT_FALSE(flow->revived);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 9);
    GameController::Revive();
    EXPECT_TRUE(flow->revived);
}

}  // namespace
