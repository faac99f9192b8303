/*
 * Builds the shop and its special-skin offer under a bare canvas, without loading a scene, and
 * checks them as content: prices, pictures, button names, layout and how the two menus open and
 * close. Tests press buttons by calling their click handlers directly, and step frames by hand
 * where the shop needs time to react. Ball pictures outlive a single test, while preferences and
 * screen size are put back after each one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "content/BallSkins.h"
#include "content/GameplayTemplates.h"
#include "content/ShopContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/ShopItems.h"
#include "game/shop/SpecialSkinPopup.h"
#include "game/shop/StoreManager.h"
#include "tween/Tweens.h"

using namespace engine;

namespace {

// Holds a freshly built shop for each test. `shop` keeps raw pointers into objects the runtime
// unloads in TearDown, so they must not be used after that.
class ShopContentTest : public ::testing::Test {
protected:
    // Preferences are cleared, the screen sized and the templates registered before BuildShop
    // runs, so the shop is built against known state.
    void SetUp() override {
        PlayerPrefs::DeleteAll();
        Screen::SetSize(540, 960);
        tween::Tweens::Init();
        content::GameplayTemplates::Register();
        content::RegisterShopTemplates();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* root = GameObject::Create("SafeArea", canvas->transform());
        RectTransform::Of(root)->StretchToParent();
        shop = content::BuildShop(RectTransform::Of(root));
    }
    void TearDown() override {
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        Screen::SetSize(540, 960);
    }

    // Gathers the buttons of both menus, the shop's first and then the offer's. The names and
    // layout tests share this list.
    std::vector<Button*> Buttons() const {
        std::vector<Button*> all;
        for (GameObject* root : {shop.storeMenu, shop.specialSkinMenu})
            for (Button* b : root->GetComponentsInChildren<Button>(true)) all.push_back(b);
        return all;
    }

    Runtime runtime;
    content::ShopObjects shop;
};

// Position in `shop.items` is the skin number: the name, ItemNo, price and icon must agree on it,
// and the manager's list must hold the same objects in the same order.
TEST_F(ShopContentTest, EverySkinHasItsNamedButtonPriceAndPicture) {
    ASSERT_EQ(shop.items.size(), 18u);
    ASSERT_EQ(shop.storeManager->_shopItems.size(), 18u);
    for (int skin = 0; skin < 18; ++skin) {
        const game::ShopItems* item = shop.items[static_cast<size_t>(skin)];
        EXPECT_EQ(item->gameObject()->name(), "Skin" + std::to_string(skin) + "Button");
        EXPECT_EQ(item->ItemNo, skin);
        EXPECT_EQ(item->BallPrice, content::ShopPrices()[static_cast<size_t>(skin)]);
        EXPECT_EQ(shop.storeManager->_shopItems[static_cast<size_t>(skin)].Get(), item);
        EXPECT_EQ(item->GetComponent<Image>()->sprite(), content::BallSkins::Icon(skin));
        EXPECT_TRUE(item->_lockIcon);
        EXPECT_TRUE(item->notEnughCoin);
    }
    EXPECT_EQ(shop.specialSkinPopup->skinsSpecial, content::BallSkins::SpecialIcons());
    EXPECT_EQ(shop.specialSkinPopup->unlockCoins, 500);
}

// The pictures are painted a few rows a frame while the shop is closed, and whole before the
// first frame that shows the shop.
TEST_F(ShopContentTest, BallPicturesArePaintedAFewRowsAFrameAndWholeOnceTheShopOpens) {
    // Two points in the middle column act as probes. Row 20 lies near the bottom and is reached
    // early, while the centre is reached much later, so together they tell a part-painted picture
    // from a whole one.
    const int middle = content::BallSkins::ICON_SIZE / 2;
    const Texture2D& first = *content::BallSkins::Icon(0)->texture();
    // The pictures are shared by the whole process. An opaque centre here means they are already
    // painted, and the gradual stage can no longer be watched.
    if (first.GetPixel(middle, middle).a > 0.0f) GTEST_SKIP() << "painted by an earlier test of this process";
    EXPECT_EQ(first.GetPixel(middle, 20).a, 0.0f);
    // The shop has to be closed for this frame, since an open shop gets its pictures whole at
    // once.
    shop.storeMenu->SetActive(false);
    runtime.Frame(1.0 / 60.0);
    // Skin 0 first, from its bottom row up.
    EXPECT_EQ(first.GetPixel(middle, 20).a, 1.0f);
    EXPECT_EQ(first.GetPixel(middle, middle).a, 0.0f);
    // Read after the partial frame, so the rise checked below can only come from the frame that
    // finishes the picture.
    const std::uint64_t before = first.generation();

    shop.storeMenu->SetActive(true);
    runtime.Frame(1.0 / 60.0);
    EXPECT_GT(first.generation(), before);  // marked for upload once, when whole
    for (int skin = 0; skin < content::BallSkins::COUNT; ++skin)
        EXPECT_EQ(content::BallSkins::Icon(skin)->texture()->GetPixel(middle, middle).a, 1.0f) << skin;
}

// `insert` reports false for a name already in the set, so a duplicate fails by name. Skin0Button
// and Skin17Button stand for the two ends of the skin range.
TEST_F(ShopContentTest, ButtonNamesAreUniqueAndTheScriptNamesExist) {
    std::set<std::string> names;
    for (Button* b : Buttons()) EXPECT_TRUE(names.insert(b->gameObject()->name()).second) << b->gameObject()->name();
    for (const char* name : {"ShopCloseButton", "RandomUnlockButton", "ExtraCoinsButton", "SpecialSkinButton",
                             "SpecialSkinBuyButton", "SpecialSkinCloseButton", "Skin0Button", "Skin17Button"})
        EXPECT_EQ(names.count(name), 1u) << name;
}

// A width of 540 with a height of 960 is 9:16, and with 1260 it is 9:21.
TEST_F(ShopContentTest, ButtonsFitTheScreenWithoutOverlapFromNineBySixteenToNineByTwentyOne) {
    shop.specialSkinMenu->SetActive(true);
    for (int height : {960, 1260}) {
        Screen::SetSize(540, height);
        // Rectangles are gathered again for each height, because they are measured in screen units
        // and move with the size.
        std::vector<std::pair<std::string, Rect>> rects;
        for (Button* b : Buttons())
            rects.emplace_back(b->gameObject()->name(), b->GetComponent<RectTransform>()->screenRect());
        for (const auto& [name, r] : rects) {
            EXPECT_GE(r.x, 0.0f) << name << " at height " << height;
            EXPECT_GE(r.y, 0.0f) << name;
            EXPECT_LE(r.x + r.width, 540.0f) << name;
            EXPECT_LE(r.y + r.height, static_cast<float>(height)) << name;
        }
        // The shop's own buttons (the offer lies over the shop, which it hides).
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                // `rfind(prefix, 0) == 0` asks whether the name starts with the prefix.
                // SpecialSkinBuyButton counts as part of the offer, but SpecialSkinButton, which
                // shares the prefix, sits in the shop and is taken out by name.
                const bool offerA =
                    rects[a].first.rfind("SpecialSkin", 0) == 0 && rects[a].first != "SpecialSkinButton";
                const bool offerB =
                    rects[b].first.rfind("SpecialSkin", 0) == 0 && rects[b].first != "SpecialSkinButton";
                // Pairs with one button in each menu are skipped. Two buttons of the offer are
                // still compared with each other, as are two of the shop.
                if (offerA != offerB) continue;
                const Rect& p = rects[a].second;
                const Rect& q = rects[b].second;
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching edges pass: a button spanning 0 to 100 may stand beside one starting at
                // 100.
                const bool apart =
                    p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
                EXPECT_TRUE(apart) << rects[a].first << " overlaps " << rects[b].first;
            }
    }
}

// Click, opening and closing all happen without a frame between them, so the return to the shop
// must not depend on a later update.
TEST_F(ShopContentTest, OfferOpenedFromTheShopBringsTheShopBackWhenItCloses) {
    // What the UIController's special-skin button does from level 25 on.
    shop.specialSkinButton->onClick.Add([this] {
        shop.storeMenu->SetActive(false);
        shop.specialSkinMenu->SetActive(true);
    });
    runtime.Frame(1.0 / 60.0);
    shop.specialSkinButton->OnPointerClick();
    EXPECT_FALSE(shop.storeMenu->activeSelf());
    EXPECT_TRUE(shop.specialSkinMenu->activeSelf());
    shop.specialCloseButton->OnPointerClick();
    EXPECT_FALSE(shop.specialSkinMenu->activeSelf());
    EXPECT_TRUE(shop.storeMenu->activeSelf());
}

// An earlier click that opened nothing must not count as the way in. Here a frame passes between
// that click and the offer, and the shop is already closed when the offer appears, so closing the
// offer must leave it closed.
TEST_F(ShopContentTest, OfferOpenedElsewhereLeavesTheShopClosed) {
    runtime.Frame(1.0 / 60.0);
    shop.specialSkinButton->OnPointerClick();  // below level 25: only the notice
    runtime.Frame(1.0 / 60.0);
    shop.storeMenu->SetActive(false);
    shop.specialSkinMenu->SetActive(true);  // the flow controller's random trigger
    shop.specialCloseButton->OnPointerClick();
    EXPECT_FALSE(shop.storeMenu->activeSelf());
}

// Pins the boundary: a stored 23 shows the lock and 24 hides it. Both values go through the same
// shop with one frame each, so the lock has to follow the stored value while the shop is running,
// not just when it is built.
TEST_F(ShopContentTest, SpecialLockFollowsTheStoredLevel) {
    PlayerPrefs::SetInt("lastLevel", 23);
    runtime.Frame(1.0 / 60.0);
    EXPECT_TRUE(shop.lockSpecialSkinBtn->activeSelf());
    PlayerPrefs::SetInt("lastLevel", 24);
    runtime.Frame(1.0 / 60.0);
    EXPECT_FALSE(shop.lockSpecialSkinBtn->activeSelf());
}

}  // namespace
