/*
 * Tests the offer that draws one unowned special skin, numbered 9 to 17, and sells it for 500
 * coins. Activating the panel makes the draw, unlockCoinsButton buys the drawn skin, and a
 * purchase closes the panel again. Ownership passes from one opening to the next only through the
 * BallNo keys, so the tests steer the draw by writing those keys before they open the panel. With
 * nothing left to draw, the panel deactivates itself during the opening.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "game/shop/SpecialSkinPopup.h"

using namespace engine;
using namespace game;
using shoptest::ShopFixture;

namespace {

// The offer on a panel that starts closed, with a picture per special skin.
class SpecialSkinPopupTest : public ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        panel = GameObject::Create("SpecialSkinMenu");
        // The panel is switched off before the popup is added and wired, so the draw happens at a
        // test's own Open call, with the pictures and texts already in place.
        panel->SetActive(false);
        popup = panel->AddComponent<SpecialSkinPopup>();
        popup->skinImage = GameObject::Create("SkinImage", panel->transform())->AddComponent<Image>();
        // Pictures are stored from position 0, so skin n has its picture at n - 9: skin 9 at 0 and
        // skin 17 at 8.
        for (int skin = 9; skin <= 17; ++skin)
            popup->skinsSpecial.push_back(
                Sprite::FromTexture(std::make_shared<Texture2D>(2, 2, "Special" + std::to_string(skin))));
        popup->priceText = GameObject::Create("Price", panel->transform())->AddComponent<Text>();
        // Only created here; the tests that check the message assign it to popup->notEnoughCoins
        // themselves.
        message = GameObject::Create("NotEnoughCoins", panel->transform());
    }

    // Opens the offer and returns the skin on offer (0 when it closed itself).
    int Open() {
        // The draw finishes inside this call, and the popup may already have closed the panel when
        // it returns, which is why activeSelf is read again. A panel that is still open must be
        // closed first, or there is no new activation to draw on.
        panel->SetActive(true);
        return panel->activeSelf() ? popup->selectedIndex : 0;
    }
    void Close() { panel->SetActive(false); }

    GameObject* panel = nullptr;
    SpecialSkinPopup* popup = nullptr;
    GameObject* message = nullptr;
};

TEST_F(SpecialSkinPopupTest, OffersEachMissingSkinEquallyOftenWithItsPicture) {
    popup->notEnoughCoins = message;
    for (int skin : {9, 10, 12}) PlayerPrefs::SetInt("BallNo" + std::to_string(skin), 1);
    constexpr int OPENINGS = 600;
    // Size 18 lets a skin number up to 17 serve directly as the index.
    std::array<int, 18> offered{};
    for (int i = 0; i < OPENINGS; ++i) {
        // Switched on before each opening so that the check below proves the opening hides it.
        message->SetActive(true);
        const int skin = Open();
        ASSERT_TRUE(skin == 11 || skin >= 13) << skin;
        ++offered[static_cast<size_t>(skin)];
        EXPECT_EQ(popup->skinImage->sprite(), popup->skinsSpecial[static_cast<size_t>(skin - 9)]);
        EXPECT_EQ(popup->priceText->text(), "500");
        EXPECT_FALSE(message->activeSelf());
        Close();
    }
    for (int skin : {11, 13, 14, 15, 16, 17}) {
        // Six skins remain, so 600 openings give about 100 each, and counts from 61 to 139 pass.
        // For an even draw the standard deviation is about 9, which makes a chance failure very
        // rare.
        EXPECT_GT(offered[static_cast<size_t>(skin)], OPENINGS / 6 - 40) << "skin " << skin;
        EXPECT_LT(offered[static_cast<size_t>(skin)], OPENINGS / 6 + 40) << "skin " << skin;
    }
    EXPECT_EQ(popup->specialSkinIndexes, (std::vector<int>{11, 13, 14, 15, 16, 17}));
}

TEST_F(SpecialSkinPopupTest, OpeningLogsTheDraw) {
    // Owning 9 to 16 leaves only 17, which makes the random draw predictable. The logged 8 is 17 -
    // 9, the position of that skin's picture.
    for (int skin = 9; skin <= 16; ++skin) PlayerPrefs::SetInt("BallNo" + std::to_string(skin), 1);
    LogCapture log;
    EXPECT_EQ(Open(), 17);
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"temp skin : 8", "selected skin : 17"}));
}

TEST_F(SpecialSkinPopupTest, ClosesAtOnceWhenEverySpecialSkinIsOwned) {
    for (int skin = 9; skin <= 17; ++skin) PlayerPrefs::SetInt("BallNo" + std::to_string(skin), 1);
    LogCapture log;
    EXPECT_EQ(Open(), 0);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"all unlocked"}));
    Frames(1);
    EXPECT_EQ(Open(), 0);  // and again on the next opening
}

TEST_F(SpecialSkinPopupTest, BalanceBelowThePriceShowsTheMessageForOneSecond) {
    popup->notEnoughCoins = message;
    PlayerPrefs::SetInt("SaveCoin", 499);
    PlayerPrefs::SetInt("SelectedBall", 2);
    const int skin = Open();
    // Counted after the opening, so the comparison at the end concerns the refused purchase alone:
    // it may not add a key.
    const auto before = PlayerPrefs::AllEntries().size();
    LogCapture log;
    popup->unlockCoinsButton();
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"not enough coins to unlock"}));
    EXPECT_TRUE(message->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    // The message is still up after 0.8 s and gone after 1.1 s, which brackets the one second
    // without depending on an exact frame.
    Seconds(0.8);
    EXPECT_TRUE(message->activeSelf());
    Seconds(0.3);
    EXPECT_FALSE(message->activeSelf());
    EXPECT_EQ(Coins(), 499);
    EXPECT_EQ(Selected(), 2);
    EXPECT_FALSE(Owned(skin));
    EXPECT_EQ(PlayerPrefs::AllEntries().size(), before);
}

TEST_F(SpecialSkinPopupTest, BuyingAtThePriceOwnsSelectsSavesAndCloses) {
    const std::string dir = OpenStore("special-skin-prefs");
    PlayerPrefs::SetInt("SaveCoin", 500);
    const int skin = Open();
    ASSERT_GE(skin, 9);
    LogCapture log;
    popup->unlockCoinsButton();
    EXPECT_EQ(log.Texts(LogLevel::Info), (std::vector<std::string>{"unlocked skin : " + std::to_string(skin)}));
    EXPECT_FALSE(panel->activeSelf());
    Frames(1);
    EXPECT_EQ(SpawnedBall(), skin);
    // The snapshot is taken before Close, which would itself save pending changes. What it holds
    // must therefore have been saved by the purchase.
    const std::string snapshot = SnapshotStore(dir);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(snapshot));
    EXPECT_TRUE(Owned(skin));
    EXPECT_EQ(Selected(), skin);
    EXPECT_EQ(Coins(), 0);
    PlayerPrefs::Close();
}

TEST_F(SpecialSkinPopupTest, BoughtSkinIsNeverOfferedAgain) {
    // Nine skins at 500 cost 4500 of the 4507 coins, so 7 remain and no round fails for lack of
    // money. Each purchase closes the panel, which lets the next Open draw again.
    PlayerPrefs::SetInt("SaveCoin", 9 * 500 + 7);
    std::vector<int> bought;
    for (int round = 0; round < 9; ++round) {
        const int skin = Open();
        ASSERT_GE(skin, 9);
        for (int earlier : bought) ASSERT_NE(skin, earlier);
        popup->unlockCoinsButton();
        bought.push_back(skin);
        Frames(1);
    }
    EXPECT_EQ(Coins(), 7);
    EXPECT_EQ(Open(), 0);
}

TEST_F(SpecialSkinPopupTest, BuyWithNothingOnOfferWritesNoKey) {
    // 900 coins cover the price, so the balance cannot be what stops this purchase; only the
    // missing draw can.
    PlayerPrefs::SetInt("SaveCoin", 900);
    popup->unlockCoinsButton();  // never opened: no skin drawn
    EXPECT_EQ(Coins(), 900);
    EXPECT_FALSE(PlayerPrefs::HasKey("BallNo0"));
}

}  // namespace
