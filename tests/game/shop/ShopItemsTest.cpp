/*
 * Checks how one shop item buys, selects and displays a ball skin. The tests share one pattern:
 * write the PlayerPrefs keys, add an item, run a frame so that it picks the keys up, call
 * BallBuyPrice, then compare the stored keys with the item's own flags and widgets. Coins live
 * under SaveCoin, the choice under SelectedBall, and ownership under BallNo followed by the skin
 * number, where 1 means owned. Keys that should affect an item's start have to be written before
 * the first frame after AddItem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShopFixture.h"

using namespace engine;
using namespace game;
using shoptest::ShopFixture;

namespace {

class ShopItemsTest : public ShopFixture {};

struct PurchaseCase {
    const char* name;
    int balance;
    int price;
    bool bought;
};

// GoogleTest's TEST_P needs a fixture with WithParamInterface, so the purchase table has its own
// class beside the plain ShopItemsTest.
class ShopPurchaseTest : public ShopFixture, public ::testing::WithParamInterface<PurchaseCase> {};

TEST_P(ShopPurchaseTest, BuysAtThePriceAndRefusesOneCoinShort) {
    const PurchaseCase& c = GetParam();
    PlayerPrefs::SetInt("SaveCoin", c.balance);
    // Skin 3 is stored as selected and owned, and its ball is spawned, so that a refused purchase
    // has something to reset. Starting from skin 0 would make the fallback to 0 look the same as
    // no change.
    PlayerPrefs::SetInt("SelectedBall", 3);
    PlayerPrefs::SetInt("BallNo3", 1);
    controller->SpawnSelectedBall(3);
    ShopItems* item = AddItem(5, c.price);
    Frames(1);
    store->SelectedBall = 3;

    LogCapture log;
    item->BallBuyPrice();
    Frames(1);

    if (c.bought) {
        EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"unlock : 0", "unlock : 1"}));
        // The price is taken exactly once: 130 - 100 leaves 30, and the exact balance of 100
        // leaves 0, so the comparison with the price must include equality.
        EXPECT_EQ(Coins(), c.balance - c.price);
        EXPECT_TRUE(Owned(5));
        EXPECT_EQ(Selected(), 5);
        EXPECT_TRUE(item->isSelected);
        EXPECT_FALSE(item->_lockIcon->activeSelf());
        EXPECT_EQ(SpawnedBall(), 5);
        EXPECT_FALSE(item->notEnughCoin->gameObject()->activeSelf());
    } else {
        EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"unlock : 0", "unlock : 2"}));
        EXPECT_EQ(Coins(), c.balance);
        // A refusal may not write the ownership key at all, not even with a zero.
        EXPECT_FALSE(PlayerPrefs::HasKey("BallNo5"));
        // Refusal also drops the earlier choice of skin 3 and falls back to skin 0. The HasKey
        // check below shows that this 0 is really stored and is not merely the default for an
        // absent key.
        EXPECT_EQ(Selected(), 0);
        EXPECT_TRUE(PlayerPrefs::HasKey("SelectedBall"));
        EXPECT_EQ(store->SelectedBall, 0);
        EXPECT_EQ(SpawnedBall(), 0);
        EXPECT_TRUE(item->_lockIcon->activeSelf());
        EXPECT_TRUE(item->notEnughCoin->gameObject()->activeSelf());
        // The message has to survive 2.3 s and be gone after 2.6 s, counted after the one frame
        // run since the press, so its timer may end anywhere between those points.
        Seconds(2.3);
        EXPECT_TRUE(item->notEnughCoin->gameObject()->activeSelf());
        Seconds(0.3);
        EXPECT_FALSE(item->notEnughCoin->gameObject()->activeSelf());
        EXPECT_EQ(Coins(), c.balance);
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, ShopPurchaseTest,
                         ::testing::Values(PurchaseCase{"ExactPrice", 100, 100, true},
                                           PurchaseCase{"MoreThanThePrice", 130, 100, true},
                                           PurchaseCase{"OneCoinShort", 99, 100, false},
                                           PurchaseCase{"Empty", 0, 100, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopItemsTest, PressingAnOwnedSkinSelectsItWithoutPaying) {
    PlayerPrefs::SetInt("SaveCoin", 40);
    PlayerPrefs::SetInt("BallNo7", 1);
    ShopItems* item = AddItem(7, 300);
    Frames(1);
    ASSERT_TRUE(item->isUnlock);
    EXPECT_FALSE(item->_lockIcon->activeSelf());

    LogCapture log;
    item->BallBuyPrice();
    // No frame runs between the two presses, yet the logged mark goes from False to True, so the
    // press itself sets isSelected and does not wait for a refresh.
    item->BallBuyPrice();
    EXPECT_EQ(log.Texts(LogLevel::Info),
              (std::vector<std::string>{"unlock : 0", "unlock : False", "unlock : 0", "unlock : True"}));
    // The price is 300 and the balance 40, so the owned skin could not have been bought here; the
    // press must take the selecting path.
    EXPECT_EQ(Coins(), 40);
    EXPECT_EQ(Selected(), 7);
    Frames(1);
    EXPECT_EQ(SpawnedBall(), 7);
}

TEST_F(ShopItemsTest, DefaultSkinIsOwnedWithoutAKey) {
    ShopItems* item = AddItem(0, 0);
    Frames(1);
    EXPECT_TRUE(item->isUnlock);
    EXPECT_TRUE(item->isSelected);
    EXPECT_FALSE(item->_lockIcon->activeSelf());
    EXPECT_TRUE(item->GetComponent<Button>()->interactable());
    item->BallBuyPrice();
    // rfind with position 0 can match only at the start of the key, so a result of 0 means the key
    // begins with BallNo. Pressing skin 0 must leave no such key, because its ownership is
    // implied.
    for (const PlayerPrefs::Entry& entry : PlayerPrefs::AllEntries()) EXPECT_NE(entry.key.rfind("BallNo", 0), 0u);
}

TEST_F(ShopItemsTest, LockedItemIsLeftAsTheSceneMadeIt) {
    ShopItems* item = AddItem(4, 250);
    Frames(2);
    EXPECT_FALSE(item->isUnlock);
    EXPECT_EQ(item->ItemCode, "BallNo4");
    EXPECT_TRUE(item->_lockIcon->activeSelf());
    EXPECT_FALSE(item->GetComponent<Button>()->interactable());
    EXPECT_EQ(item->priceText->text(), "250");
    // Unlocked from elsewhere (the special offer): shown as owned within a frame.
    PlayerPrefs::SetInt("BallNo4", 1);
    Frames(1);
    EXPECT_FALSE(item->_lockIcon->activeSelf());
    EXPECT_TRUE(item->GetComponent<Button>()->interactable());
    EXPECT_EQ(item->priceText->text(), "250");  // owned items keep their price
}

TEST_F(ShopItemsTest, OwnershipIsNeverTakenBackByTheRefresh) {
    PlayerPrefs::SetInt("BallNo2", 1);
    ShopItems* item = AddItem(2, 150);
    Frames(1);
    PlayerPrefs::SetInt("BallNo2", 5);  // any value but 1 reads as locked, but the refresh only sets
    Frames(1);
    EXPECT_TRUE(item->isUnlock);
}

TEST_F(ShopItemsTest, StartMarksTheStoredSelectionAndShowsItsPicture) {
    PlayerPrefs::SetInt("SelectedBall", 6);
    PlayerPrefs::SetInt("BallNo6", 1);
    ShopItems* first = AddItem(1, 100);
    ShopItems* chosen = AddItem(6, 400);
    // Both items start in this frame, and the preview must end up with the picture of skin 6
    // although skin 1 was added first.
    Frames(1);
    EXPECT_FALSE(first->isSelected);
    EXPECT_TRUE(chosen->isSelected);
    EXPECT_EQ(preview->sprite(), chosen->GetComponent<Image>()->sprite());
}

TEST_F(ShopItemsTest, SkinNineShowsItsPictureAtStartEvenWhenNotSelected) {
    // No selection is stored here, so skin 9 is unselected and the preview picture can come only
    // from its special handling at start.
    ShopItems* nine = AddItem(9, 750);
    Frames(1);
    EXPECT_FALSE(nine->isSelected);
    EXPECT_EQ(preview->sprite(), nine->GetComponent<Image>()->sprite());
}

TEST_F(ShopItemsTest, PurchaseIsReadBackAfterTheStoreIsReopened) {
    // The store is opened on a directory before the first key is written, so the purchase below
    // can be read back from the same place: 250 - 200 leaves 50.
    const std::string dir = OpenStore("shop-items-prefs");
    PlayerPrefs::SetInt("SaveCoin", 250);
    ShopItems* item = AddItem(3, 200);
    Frames(1);
    item->BallBuyPrice();
    PlayerPrefs::Close();  // saves what is pending, as the application does when it quits
    ASSERT_TRUE(PlayerPrefs::Open(dir));
    EXPECT_EQ(Coins(), 50);
    EXPECT_TRUE(Owned(3));
    EXPECT_EQ(Selected(), 3);
    PlayerPrefs::Close();
}

}  // namespace
