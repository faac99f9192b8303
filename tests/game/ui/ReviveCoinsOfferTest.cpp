/*
 * Drives the revive offer in a small scene: a test writes the coin balance to PlayerPrefs, runs a
 * frame so that the button and price take their colours, then calls Tap and reads back the message
 * and the balance. SetUp wires the offer's references and colours by hand before the first frame.
 * Preferences outlive the scene, so they are wiped before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/gameplay/GameController.h"
#include "game/ui/ReviveCoinsOffer.h"

using namespace engine;
using game::ReviveCoinsOffer;

namespace {

constexpr double DT = 1.0 / 60.0;
const Color BLUE{0.2f, 0.5f, 1.0f, 1.0f};
const Color GREY{0.6f, 0.6f, 0.6f, 1.0f};
const Color RED{0.9f, 0.1f, 0.1f, 1.0f};

// The revive-for-coins button beside a flow controller whose own hooks are off.
class ReviveCoinsOfferTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        GameObject::Create("GameController")->AddComponent<game::GameController>()->SetEnabled(false);
        GameObject* button = GameObject::Create("ReviveCoinsButton");
        offer = button->AddComponent<ReviveCoinsOffer>();
        offer->buttonImage = button->AddComponent<Image>();
        offer->priceText = GameObject::Create("Price", button->transform())->AddComponent<Text>();
        message = GameObject::Create("NotEnough", button->transform());
        message->SetActive(false);
        offer->notEnoughCoins = message;
        offer->buttonColor = BLUE;
        offer->unaffordableColor = GREY;
        offer->priceColor = Color::White();
        offer->warningColor = RED;
    }
    void TearDown() override {
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(DT);
    }

    Runtime runtime;
    ReviveCoinsOffer* offer = nullptr;
    GameObject* message = nullptr;
};

TEST_F(ReviveCoinsOfferTest, ShowsWhetherTheBalanceCoversThePriceAndAnswersATap) {
    struct Case {
        int coins;
        Color button, price;
        bool messageAfterTap;
        int coinsAfterTap;
    };
    const Case cases[] = {
        {0, GREY, RED, true, 0},
        {9, GREY, RED, true, 9},
        {10, BLUE, Color::White(), false, 0},  // exactly the price: the revive takes it all
        {250, BLUE, Color::White(), false, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The rows share one scene, so the message is hidden again for each; the one raised by the
        // tap at 9 coins would otherwise still be up when the row with 10 expects none.
        message->SetActive(false);
        PlayerPrefs::SetInt("SaveCoin", c.coins);
        Frames(1);
        EXPECT_EQ(offer->buttonImage->color(), c.button);
        EXPECT_EQ(offer->priceText->color(), c.price);
        offer->Tap();
        EXPECT_EQ(message->activeSelf(), c.messageAfterTap);
        EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin", 0), c.coinsAfterTap);
    }
}

// The second tap comes 1.5 s after the first. Two seconds later the message is still up, though
// 3.5 s have passed since the first tap, and at 3 s it is gone. A timer left running from the
// first tap would have hidden it too soon.
TEST_F(ReviveCoinsOfferTest, TheMessageStaysItsTimeFromTheLastTap) {
    PlayerPrefs::SetInt("SaveCoin", 3);
    offer->Tap();
    Frames(static_cast<int>(1.5 / DT));
    offer->Tap();  // starts the message afresh
    Frames(static_cast<int>(2.0 / DT));
    EXPECT_TRUE(message->activeSelf());
    Frames(static_cast<int>(1.0 / DT));
    EXPECT_FALSE(message->activeSelf());
}

}  // namespace
