/*
 * Runs UIController on a canvas built in code and reads back what its labels, buttons and menus
 * show. CountUpValue is tested as a plain function; the other tests use the fixture, which wires
 * the labels, the score source and the coin template and then runs one frame. Coins are handled in
 * two steps: a draw or a doubling changes coinGain, and SaveCoin adds that gain to the balance in
 * PlayerPrefs. Timed effects are checked by running frames of chosen length.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/Platform.h"
#include "game/shop/FlyingCoin.h"
#include "game/ui/UIController.h"
#include "tween/Tweens.h"

using namespace engine;
using game::UIController;

namespace {

// Progress is the elapsed share of the count-up, value its target and shown the expected integer.
struct RoundCase {
    float progress;
    int value;
    int shown;
};

// With a target of 5, 0.5 gives 2.5 and shows 2, 0.7 gives 3.5 and shows 4, and 0.9 gives 4.5 and
// shows 4. Progress is held between 0 and 1, so 1.7 shows 5 and -0.2 shows 0. Half of -5 is -2.5,
// which goes to -2.
TEST(UIControllerCountUp, RoundsToTheNearestIntegerAndHalvesToTheEvenOne) {
    const RoundCase cases[] = {
        {0.5f, 5, 2}, {0.3f, 5, 2},  {0.7f, 5, 4}, {0.1f, 5, 0},   {0.9f, 5, 4},   {1.0f, 5, 5},
        {1.7f, 5, 5}, {-0.2f, 5, 0}, {0.5f, 0, 0}, {0.25f, 10, 2}, {0.35f, 10, 4}, {0.5f, -5, -2},
    };
    for (const RoundCase& c : cases)
        EXPECT_EQ(UIController::CountUpValue(c.progress, c.value), c.shown) << c.progress << " of " << c.value;
}

// A UIController with its labels on a canvas, a game flow controller for the scores and a
// coin template for the wallet's flights.
class UIControllerTest : public ::testing::Test {
protected:
    UIControllerTest() {
        tween::Tweens::Init();
        PlayerPrefs::DeleteAll();
        Random::InitState(3);
        Templates::Register("UiTest.Coin", [] {
            GameObject* coin = GameObject::Create("Coin");
            RectTransform::Of(coin)->SetSizeDelta({40.0f, 40.0f});
            coin->AddComponent<Image>();
            coin->AddComponent<game::FlyingCoin>();
            return coin;
        });
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        flow = GameObject::Create("Flow")->AddComponent<game::GameController>();
        ui = canvas->AddComponent<UIController>();
        ui->resultScoreText = Label("Result", canvas);
        ui->bestScoreText = Label("Best", canvas);
        ui->coinText = Label("Coins", canvas);
        ui->StoreCoinText = Label("Counter", canvas);
        ui->MoneyText = {ui->StoreCoinText, Ref<Text>(Label("Shop", canvas))};
        ui->currentLevelText = Label("Level", canvas);
        ui->LevelNumText = Label("LevelNum", canvas);
        ui->nextLevelText = Label("Next", canvas);
        ui->scoreText = Label("Score", canvas);
        // The bar's Image goes on the object of the Level label, found by name, so that label has
        // to be made first.
        ui->levelProgressImage = canvas->transform()->Find("Level")->gameObject()->AddComponent<Image>();
        GameObject* button = GameObject::Create("Double", canvas->transform());
        button->AddComponent<Image>();
        ui->doubleCoinButton = button->AddComponent<Button>();
        GameObject* coin = Templates::Instantiate(Templates::Find("UiTest.Coin"), canvas->transform());
        // The template hangs under the canvas and not under a label, so CoinsUnder does not count
        // it, only the flying copies.
        coin->SetActive(false);
        ui->coinTemplate = coin;
        runtime.Frame(DT);
    }

    static Text* Label(const std::string& name, GameObject* parent) {
        GameObject* g = GameObject::Create(name, parent->transform());
        RectTransform::Of(g)->SetSizeDelta({200.0f, 80.0f});
        return g->AddComponent<Text>();
    }
    // Skips children already marked for destruction, since those can stay attached until the
    // engine removes them.
    static int CoinsUnder(const Ref<Text>& label) {
        int n = 0;
        Transform* t = label->transform();
        for (int i = 0; i < t->childCount(); ++i) n += t->GetChild(i)->gameObject()->IsMarkedForDestroy() ? 0 : 1;
        return n;
    }

    static constexpr double DT = 1.0 / 60.0;
    Runtime runtime;
    game::GameController* flow = nullptr;
    UIController* ui = nullptr;
};

TEST_F(UIControllerTest, CountUpShowsZeroFirstAndTheExactValueLastHoweverLongTheLastFrame) {
    // The zero appears as soon as the coroutine starts, before a frame has run. Elapsed time then
    // reaches 0.5 s (2.5, shown as 2), 0.7 s (3.5, shown as 4) and 1.0333 s, where progress stops
    // at 1 and the target itself is shown.
    ui->StartCoroutine(ui->FillTextSmooth(5, 1.0f));
    EXPECT_EQ(ui->resultScoreText->text(), "0");
    runtime.Frame(0.25);
    runtime.Frame(0.25);
    EXPECT_EQ(ui->resultScoreText->text(), "2") << "2.5 goes to the even neighbour";
    runtime.Frame(0.2);
    EXPECT_EQ(ui->resultScoreText->text(), "4");
    runtime.Frame(0.3333);  // one long frame past the end
    EXPECT_EQ(ui->resultScoreText->text(), "5");

    ui->StartCoroutine(ui->FillTextSmooth(0, 1.0f));
    for (int i = 0; i < 70; ++i) {
        runtime.Frame(DT);
        ASSERT_EQ(ui->resultScoreText->text(), "0");
    }
}

TEST_F(UIControllerTest, InitShowsTheLevelsAndScoreAndTheBarFillsFromTheTopRing) {
    LogCapture log;
    ui->Init(1, 20, 0);
    EXPECT_EQ(ui->currentLevelText->text(), "1");
    EXPECT_EQ(ui->LevelNumText->text(), "1");
    EXPECT_EQ(ui->nextLevelText->text(), "2");
    EXPECT_EQ(ui->scoreText->text(), "0");
    EXPECT_EQ(ui->levelProgressImage->fillAmount(), 0.0f);
    EXPECT_EQ(log.Texts(LogLevel::Info), std::vector<std::string>{"level no : 1"});

    GameObject* ringObject = GameObject::Create("Ring");
    auto* ring = ringObject->AddComponent<game::Platform>();
    flow->score = 1;
    // The top ring of 20 has index 19 and the last one 0, so the bar shows (20 - 19) / 20 = 0.05
    // here and 20 / 20 = 1 below. The score label follows the flow controller, not the ring.
    ring->platformIndex = 19;
    ui->OnPlayerDestructPlatform(ring);
    EXPECT_FLOAT_EQ(ui->levelProgressImage->fillAmount(), 0.05f);
    EXPECT_EQ(ui->scoreText->text(), "1");
    ring->platformIndex = 0;
    ui->OnPlayerDestructPlatform(ring);
    EXPECT_EQ(ui->levelProgressImage->fillAmount(), 1.0f);
}

struct DrawCase {
    int min, max;
};

TEST_F(UIControllerTest, ACoinDrawStaysBelowItsUpperBoundAndFliesOneCoinPerCoin) {
    for (const DrawCase c : {DrawCase{50, 100}, DrawCase{100, 150}, DrawCase{150, 250}}) {
        bool sawTop = false, sawBottom = false;
        // The upper bound is excluded, so 50 to 100 yields 50 to 99. The widest range has 100
        // values, and 400 draws miss a given end about 2% of the time; the fixed seed keeps the
        // outcome the same from run to run.
        for (int i = 0; i < 400; ++i) {
            const int value = Random::Range(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.max);
            sawTop |= value == c.max - 1;
            sawBottom |= value == c.min;
        }
        EXPECT_TRUE(sawTop && sawBottom);
    }
    ui->RandomCoin(50, 100);
    EXPECT_EQ(ui->coinText->text(), std::to_string(ui->coinGain));
    EXPECT_EQ(CoinsUnder(ui->coinText), ui->coinGain);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 0) << "a draw banks nothing";
    for (int i = 0; i < static_cast<int>(2.6 / DT); ++i) runtime.Frame(DT);
    EXPECT_EQ(CoinsUnder(ui->coinText), 0) << "every flown coin is gone after 2.5 s";
}

TEST_F(UIControllerTest, DoublingIsOnceAndOnlyWhenEarnedAndBankingAddsTheGainToTheStoredBalance) {
    ui->coinGain = 73;
    ui->GetDoubleCoins(false);
    EXPECT_EQ(ui->coinGain, 73);
    EXPECT_TRUE(ui->doubleCoinButton->interactable());
    ui->GetDoubleCoins(true);
    EXPECT_EQ(ui->coinGain, 146);
    EXPECT_EQ(ui->coinText->text(), "146");
    EXPECT_FALSE(ui->doubleCoinButton->interactable());

    PlayerPrefs::SetInt("SaveCoin", 20);
    runtime.Frame(DT);
    EXPECT_EQ(ui->MoneyText[1]->text(), "20");
    // Another component spends coins in the same frame before the gain is banked.
    PlayerPrefs::SetInt("SaveCoin", 10);
    // The stored balance is read again here: 10 + 146 = 156. Adding to the 20 last shown would
    // give 166 and undo the other component's spending.
    ui->SaveCoin();
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 156);
    ui->coinGain = 0;
    ui->SaveCoin();
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 156);
}

// 2147483600 coins plus the main-menu reward once stored -2147483571.
TEST_F(UIControllerTest, TheMainMenuRewardOnANearlyFullBalanceStopsAtTheIntMaximum) {
    // Only 47 more coins fit below INT_MAX. The negative figure above is what a reward of 125
    // gives when the sum wraps, so the result has to be capped.
    PlayerPrefs::SetInt("SaveCoin", 2147483600);
    ui->SimpleGetCoins(true);
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), INT_MAX);
    runtime.Frame(DT);
    EXPECT_EQ(ui->MoneyText[0]->text(), std::to_string(INT_MAX));
}

struct SpecialCase {
    int lastLevel;
    bool opens;
};

TEST_F(UIControllerTest, TheSpecialSkinButtonOpensTheOfferFromLevelTwentyFive) {
    GameObject* store = GameObject::Create("Store");
    GameObject* offer = GameObject::Create("Offer");
    GameObject* info = GameObject::Create("Info");
    ui->StoreMenu = store;
    ui->SpecialSkinMenu = offer;
    ui->infoTextSpecialUnlock = info;
    // The level that counts is lastLevel + 1: a stored 23 means level 24, which keeps the store
    // open and shows the notice, and 24 means level 25, which swaps the store for the offer.
    for (const SpecialCase c : {SpecialCase{23, false}, SpecialCase{24, true}}) {
        store->SetActive(true);
        offer->SetActive(false);
        info->SetActive(false);
        PlayerPrefs::SetInt("lastLevel", c.lastLevel);
        LogCapture log;
        ui->onSpecialSkinButton();
        EXPECT_TRUE(log.Contains("current Level : " + std::to_string(c.lastLevel + 1)));
        EXPECT_EQ(offer->activeSelf(), c.opens);
        EXPECT_EQ(store->activeSelf(), !c.opens);
        EXPECT_EQ(info->activeSelf(), !c.opens);
        for (int i = 0; i < static_cast<int>(1.1 / DT); ++i) runtime.Frame(DT);
        EXPECT_FALSE(info->activeSelf()) << "the notice goes after a second";
    }
}

TEST_F(UIControllerTest, StoppingACountdownThatNeverStartedDoesNothing) {
    // No countdown is running, so neither call has a coroutine to stop, and the handle must still
    // be empty afterwards.
    ui->DisableReviveCountdown();
    ui->DisableReviveCountdown();
    EXPECT_FALSE(ui->reviveCountdown);
}

}  // namespace
