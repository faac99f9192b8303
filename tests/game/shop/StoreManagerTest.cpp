/*
 * Tests what the shop does across its items: keeping a single selection mark, keeping preview and
 * labels in step, unlocking a random skin, and paying out coins after a rewarded advert. The
 * stored SelectedBall key is the source the frame update follows, whether a press, an unlock or
 * another writer changed it. Random unlocks can be driven directly through unlockRandomCallback or
 * through the button, where the result arrives only once the advert has run its length. The random
 * draw works on positions in the shop list, while the keys use skin numbers. The last fixture adds
 * a UIController, since the extra coins concern the wallet as well as the shop.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "game/shop/SelectionMark.h"
#include "game/ui/UIController.h"

using namespace engine;
using namespace game;
using shoptest::ShopFixture;

namespace {

class StoreManagerTest : public ShopFixture {};

TEST_F(StoreManagerTest, ClearsEveryOtherSelectionMarkEachFrame) {
    ShopItems* items[] = {AddItem(0, 0), AddItem(3, 200), AddItem(5, 300)};
    PlayerPrefs::SetInt("SelectedBall", 3);
    Frames(1);
    // Marking all three items creates a state that one frame must reduce to the stored selection,
    // skin 3.
    for (ShopItems* item : items) item->isSelected = true;
    Frames(1);
    EXPECT_EQ(store->SelectedBall, 3);
    EXPECT_FALSE(items[0]->isSelected);
    EXPECT_TRUE(items[1]->isSelected);
    EXPECT_FALSE(items[2]->isSelected);
    // Another writer (the special offer) moves the selection: the old mark goes next frame.
    PlayerPrefs::SetInt("SelectedBall", 5);
    // The new item's mark is set by hand together with the key; what is tested is that the old
    // mark on skin 3 disappears.
    items[2]->isSelected = true;
    Frames(1);
    EXPECT_FALSE(items[1]->isSelected);
    EXPECT_TRUE(items[2]->isSelected);
}

// The cell of a shop item as the shop draws it: the price tag, "select" and "selected".
struct Cell {
    GameObject* priceTag;
    GameObject* owned;
    GameObject* selected;
    // What the cell shows: "price", "select", "selected", or "?" for any other mix.
    std::string Shows() const {
        // The three objects must exclude one another, so any overlap or an entirely empty cell
        // gives "?" and fails the comparison with a readable word.
        const bool p = priceTag->activeSelf(), o = owned->activeSelf(), s = selected->activeSelf();
        if (p && !o && !s) return "price";
        if (!p && o && !s) return "select";
        if (!p && !o && s) return "selected";
        return "?";
    }
};

TEST_F(StoreManagerTest, ThePreviewAndEveryCellFollowTheSelectionWhateverChoseIt) {
    ShopItems* items[] = {AddItem(0, 0), AddItem(3, 100), AddItem(5, 300)};
    std::vector<Cell> cells;
    for (ShopItems* item : items) {
        // Each item gets its own SelectionMark pointing back at it, with three separate objects to
        // switch, so a mark that reads the wrong item shows up in the wrong cell.
        auto* mark = item->gameObject()->AddComponent<SelectionMark>();
        mark->item = item;
        Cell cell{GameObject::Create("Tag", item->transform()), GameObject::Create("Owned", item->transform()),
                  GameObject::Create("Selected", item->transform())};
        mark->priceTag = cell.priceTag;
        mark->ownedLabel = cell.owned;
        mark->selectedLabel = cell.selected;
        cells.push_back(cell);
    }
    auto picture = [](const ShopItems* item) { return item->GetComponent<Image>()->sprite(); };
    PlayerPrefs::SetInt("SaveCoin", 150);
    Frames(1);
    EXPECT_EQ(preview->sprite(), picture(items[0]));
    EXPECT_EQ(cells[0].Shows(), "selected");
    EXPECT_EQ(cells[1].Shows(), "price");

    // One press and the state expected a frame later. The steps run in sequence on the same store,
    // so each starts from the selection and coins left by the one before.
    struct Step {
        ShopItems* pressed;
        const ShopItems* shown;  // the preview's skin afterwards
        std::array<const char*, 3> cells;
    };
    // Coins start at 150. Buying skin 3 for 100 leaves 50, the next two presses choose owned skins
    // for free, and skin 5 at 300 is refused, which sends the selection back to skin 0. The
    // balance therefore ends at 50.
    const Step steps[] = {
        {items[1], items[1], {"select", "selected", "price"}},  // bought: the preview was left on the old skin
        {items[0], items[0], {"selected", "select", "price"}},  // an owned skin picked again
        {items[1], items[1], {"select", "selected", "price"}},
        {items[2], items[0], {"selected", "select", "price"}},  // too few coins: back to the default ball
    };
    for (const Step& step : steps) {
        step.pressed->BallBuyPrice();
        Frames(1);
        EXPECT_EQ(preview->sprite(), picture(step.shown)) << "pressed skin " << step.pressed->ItemNo;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i].Shows(), step.cells[i]) << "pressed skin " << step.pressed->ItemNo << ", cell " << i;
    }
    EXPECT_EQ(Coins(), 50);

    // The special offer or the random unlock writes the selection directly.
    PlayerPrefs::SetInt("BallNo5", 1);
    PlayerPrefs::SetInt("SelectedBall", 5);
    Frames(2);
    EXPECT_EQ(preview->sprite(), picture(items[2]));
    EXPECT_EQ(cells[2].Shows(), "selected");
}

TEST_F(StoreManagerTest, RandomUnlockPicksOnlyLockedItemsEachEquallyOften) {
    constexpr int TRIALS = 600;
    // Skin numbers differ from list positions from the fourth item on (skin 4 is at position 3),
    // so code that confuses the two is caught.
    const std::array<int, 6> skins{0, 1, 2, 4, 9, 12};
    for (int skin : skins) AddItem(skin, 100 * (skin + 1));
    std::array<int, 18> picked{};
    for (int trial = 0; trial < TRIALS; ++trial) {
        // Each trial starts from the same ownership: 1 and 9 by key and 0 by default, which leaves
        // 2, 4 and 12 to draw from. Without the reset, later trials would run out of locked skins.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("BallNo1", 1);
        PlayerPrefs::SetInt("BallNo9", 1);
        for (const auto& ref : store->_shopItems) ref->isUnlock = false;  // fresh items: unlocks are one-way
        store->unlockRandomCallback(true);
        int newlyOwned = 0;
        for (int skin : {2, 4, 12})
            if (Owned(skin)) {
                ++picked[static_cast<size_t>(skin)];
                ++newlyOwned;
                EXPECT_EQ(Selected(), skin);
            }
        // Exactly one skin per call: zero would mean an owned one was drawn, two would mean the
        // unlock went too far.
        ASSERT_EQ(newlyOwned, 1) << "trial " << trial;
        ASSERT_FALSE(PlayerPrefs::HasKey("BallNo0"));
    }
    for (int skin : {2, 4, 12}) {
        // Three candidates over 600 trials give about 200 each, and counts from 141 to 259 pass.
        // An even draw has a standard deviation of about 12, so the margin is roughly five of
        // them.
        EXPECT_GT(picked[static_cast<size_t>(skin)], TRIALS / 3 - 60) << "skin " << skin;
        EXPECT_LT(picked[static_cast<size_t>(skin)], TRIALS / 3 + 60) << "skin " << skin;
    }
    // Skins 2, 4 and 12 sit at positions 2, 3 and 5. All three are still listed although one has
    // just been unlocked, so the list shows the state before the last draw.
    EXPECT_EQ(store->lockedIndex, (std::vector<int>{2, 3, 5}));  // positions in the shop list, not skins
}

TEST_F(StoreManagerTest, RandomUnlockWithEverythingOwnedDoesNothing) {
    // Skin 0 gets no key, but it must still count as owned, or the locked list below would not be
    // empty.
    for (int skin : {0, 3, 5}) AddItem(skin, 100);
    PlayerPrefs::SetInt("BallNo3", 1);
    PlayerPrefs::SetInt("BallNo5", 1);
    PlayerPrefs::SetInt("SelectedBall", 3);
    const auto before = PlayerPrefs::AllEntries().size();
    store->unlockRandomCallback(true);
    EXPECT_TRUE(store->lockedIndex.empty());
    EXPECT_EQ(Selected(), 3);
    // An unchanged number of keys shows that the call added none, and the selection of skin 3
    // stays as it was.
    EXPECT_EQ(PlayerPrefs::AllEntries().size(), before);
}

TEST_F(StoreManagerTest, RandomUnlockSavesTheStoreAtOnce) {
    const std::string dir = OpenStore("store-manager-prefs");
    ShopItems* item = AddItem(8, 600);
    Frames(1);
    store->unlockRandomCallback(true);
    // No frame has run since the callback, so the mark and the lock icon must be updated within
    // the call.
    EXPECT_TRUE(item->isSelected);
    EXPECT_FALSE(item->_lockIcon->activeSelf());
    // Copied before Close, because closing saves pending changes and would hide a missing save in
    // the unlock.
    const std::string snapshot = SnapshotStore(dir);
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(snapshot));
    EXPECT_TRUE(Owned(8));
    EXPECT_EQ(Selected(), 8);
    PlayerPrefs::Close();
}

struct AdvertCase {
    const char* name;
    sdk::Adverts::Outcome outcome;
    // Also used by the extra coins tests below, where it means that the reward was paid.
    bool unlocked;
};

class StoreAdvertTest : public ShopFixture, public ::testing::WithParamInterface<AdvertCase> {};

TEST_P(StoreAdvertTest, RandomUnlockFollowsTheAdvert) {
    const AdvertCase& c = GetParam();
    sdk::Adverts::SetOutcome(c.outcome);
    ShopItems* item = AddItem(6, 400);
    Frames(1);
    store->unlockRandomBtnPress();
    // The extra 0.2 s carries the clock past the end of the advert, so a reward that is due has
    // been delivered before the checks.
    Seconds(sdk::Adverts::REWARDED_LENGTH_SEC + 0.2);
    EXPECT_EQ(Owned(6), c.unlocked);
    EXPECT_EQ(item->isSelected, c.unlocked);
    // Without a reward nothing is selected by the test, and the selection reads as 0, the default
    // skin.
    EXPECT_EQ(Selected(), c.unlocked ? 6 : 0);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, StoreAdvertTest,
                         ::testing::Values(AdvertCase{"Earned", sdk::Adverts::Outcome::AlwaysEarned, true},
                                           AdvertCase{"NotEarned", sdk::Adverts::Outcome::NeverEarned, false},
                                           AdvertCase{"NoFill", sdk::Adverts::Outcome::NoFill, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreManagerTest, AdvertEndingAfterTheShopIsGoneChangesNothing) {
    AddItem(6, 400);
    Frames(1);
    store->unlockRandomBtnPress();
    Object::Destroy(storeObject);
    // This frame lets the destruction finish while the advert is still running, so its end arrives
    // when the shop no longer exists.
    Frames(1);
    Seconds(sdk::Adverts::REWARDED_LENGTH_SEC + 0.2);
    EXPECT_FALSE(Owned(6));
}

// lastLevel counts from zero, so a stored 23 is level 24 and still locked, while 24 is level 25
// and opens the special skins. A missing key counts as locked.
struct LockCase {
    const char* name;
    int lastLevel;  // -1: no key
    bool locked;
};

class SpecialLockTest : public ShopFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(SpecialLockTest, OverlayShowsBelowLevelTwentyFive) {
    const LockCase& c = GetParam();
    if (c.lastLevel >= 0) PlayerPrefs::SetInt("lastLevel", c.lastLevel);
    GameObject* lock = GameObject::Create("SpecialSkinLock");
    // Starts in the opposite state to the expected one, so the test passes only if the store
    // manager really switches the overlay in its frame.
    lock->SetActive(!c.locked);
    store->lockSpecialSkinBtn = lock;
    Frames(1);
    EXPECT_EQ(lock->activeSelf(), c.locked);
}

INSTANTIATE_TEST_SUITE_P(Levels, SpecialLockTest,
                         ::testing::Values(LockCase{"NoKey", -1, true}, LockCase{"Level24", 23, true},
                                           LockCase{"Level25", 24, false}, LockCase{"Level60", 59, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The scene's wallet, wired the way the Game scene wires it, for the shop's extra coins.
class ExtraCoinsTest : public ShopFixture, public ::testing::WithParamInterface<AdvertCase> {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        Templates::Register("ExtraCoinsTest.Coin", [] { return GameObject::Create("Coin"); });
        GameObject* ui = GameObject::Create("UIController");
        wallet = ui->AddComponent<UIController>();
        wallet->coinText = GameObject::Create("CoinText", ui->transform())->AddComponent<Text>();
        wallet->StoreCoinText = GameObject::Create("StoreCoinText", ui->transform())->AddComponent<Text>();
        // The wallet and the shop each get their own inactive copy of the coin, parented to their
        // own object, to serve as the template for flying coins.
        GameObject* walletCoin = Templates::Instantiate(Templates::Find("ExtraCoinsTest.Coin"), ui->transform());
        walletCoin->SetActive(false);
        wallet->coinTemplate = walletCoin;
        // The test keeps its own pointer to this button, because a paid reward must also disable
        // it in the main menu.
        mainMenuAdd = GameObject::Create("MainMenuAddButton", ui->transform())->AddComponent<Button>();
        wallet->MainMenuAddButton = mainMenuAdd;

        extraButton = GameObject::Create("ExtraCoinsButton", storeObject->transform());
        store->extraCoinButton = extraButton;
        store->coinBar = GameObject::Create("CoinBar", storeObject->transform());
        GameObject* shopCoin = Templates::Instantiate(Templates::Find("ExtraCoinsTest.Coin"), storeObject->transform());
        shopCoin->SetActive(false);
        store->coinTemplate = shopCoin;
    }

    UIController* wallet = nullptr;
    Button* mainMenuAdd = nullptr;
    GameObject* extraButton = nullptr;
};

TEST_P(ExtraCoinsTest, RewardedAdvertBanksOneHundredFiftyToTwoHundredFortyNineCoins) {
    const AdvertCase& c = GetParam();
    sdk::Adverts::SetOutcome(c.outcome);
    PlayerPrefs::SetInt("SaveCoin", 37);
    Frames(2);
    store->extraCoinsButton();
    Seconds(sdk::Adverts::REWARDED_LENGTH_SEC + 0.1);
    if (c.unlocked) {
        // The reward is at least 150 and below 250, so a balance of 37 becomes 187 to 286.
        EXPECT_GE(Coins(), 37 + 150);
        EXPECT_LT(Coins(), 37 + 250);
        // No gain may be left waiting in the wallet, since the whole reward is already in the
        // stored balance.
        EXPECT_EQ(wallet->coinGain, 0);
        EXPECT_FALSE(mainMenuAdd->interactable());
        // The flying coins are children of the extra button. They are counted within 0.1 s of the
        // advert's end, while all are still alive, and must be gone once their lifetime has
        // passed.
        EXPECT_EQ(extraButton->transform()->childCount(), StoreManager::EXTRA_COIN_FLIGHTS);
        Seconds(StoreManager::EXTRA_FLIGHT_LIFE_SEC + 0.1);
        EXPECT_EQ(extraButton->transform()->childCount(), 0);
    } else {
        EXPECT_EQ(Coins(), 37);
        EXPECT_TRUE(mainMenuAdd->interactable());
        EXPECT_EQ(extraButton->transform()->childCount(), 0);
    }
    // Banked at once: nothing more arrives later.
    const int banked = Coins();
    Seconds(1.0);
    EXPECT_EQ(Coins(), banked);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ExtraCoinsTest,
                         ::testing::Values(AdvertCase{"Earned", sdk::Adverts::Outcome::AlwaysEarned, true},
                                           AdvertCase{"NotEarned", sdk::Adverts::Outcome::NeverEarned, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
