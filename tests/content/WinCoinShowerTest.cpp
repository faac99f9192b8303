#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/GameSceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/CoinCounterPulse.h"
#include "game/shop/CoinFlight.h"
#include "game/ui/UIController.h"

using namespace engine;
using scenetest::GameSceneFixture;

namespace {

using WinCoinShowerTest = GameSceneFixture;

// The win's coins: one per coin of the reward, bursting from the reward over the HUD and every
// panel, each landing once on the counter's coin icon, while the counter keeps showing the
// stored balance.
TEST_F(WinCoinShowerTest, EveryCoinBurstsFromTheRewardOverThePanelsAndLandsOnceOnTheCoinIcon) {
    SetLevels(2, 4, 0);
    PlayerPrefs::SetInt("SaveCoin", 40);
    LoadGame();
    PlayUntilOver();
    ASSERT_TRUE(Shown("WinPanel"));
    game::UIController* ui = Ui();
    const int gain = ui->coinGain;
    Transform* layer = ui->coinFlightLayer.Get();
    ASSERT_NE(layer, nullptr);
    Transform* root = layer->parent();
    const auto place = [root](const std::string& name) {
        for (int i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->gameObject()->name() == name) return i;
        return -1;
    };
    for (const char* under : {"GameMenu", "WinPanel", "SettingsPanel", "PauseMenu"}) {
        EXPECT_GE(place(under), 0) << under;
        EXPECT_LT(place(under), place("CoinFlights")) << under << " is drawn over the coins";
    }

    std::vector<Ref<GameObject>> coins;
    for (int i = 0; i < layer->childCount(); ++i) coins.emplace_back(layer->GetChild(i)->gameObject());
    ASSERT_EQ(static_cast<int>(coins.size()), gain) << "one coin per coin of the reward";

    const glm::vec2 reward = game::CoinFlight::WorldPointOf(Object("CoinText"));
    const glm::vec2 icon = game::CoinFlight::WorldPointOf(ui->coinFlightTarget.Get());
    const glm::vec2 digits = game::CoinFlight::WorldPointOf(Object("CoinCounterText"));
    ASSERT_GT(glm::length(icon - digits), 20.0f);
    // Set off spread over a disc around the reward, not from one point.
    float farthest = 0.0f;
    for (const Ref<GameObject>& c : coins)
        farthest = std::max(farthest, glm::length(game::CoinFlight::WorldPointOf(c.Get()) - reward));
    EXPECT_GT(farthest, 20.0f);

    game::CoinCounterPulse* pulse = ui->coinCounterPulse.Get();
    ASSERT_NE(pulse, nullptr);
    EXPECT_NE(pulse->tick, nullptr) << "the tick comes from the configuration asset";
    // Each coin, on the frame it lands, sits on the icon and hides; the counter shows the balance.
    std::vector<bool> landed(coins.size(), false);
    for (int f = 0; f < 150; ++f) {
        Frames(1);
        EXPECT_EQ(TextOf("CoinCounterText"), "40") << "the counter shows the stored balance, not the flights";
        for (std::size_t i = 0; i < coins.size(); ++i) {
            GameObject* c = coins[i].Get();
            if (landed[i] || !c || c->activeSelf()) continue;
            landed[i] = true;
            const glm::vec2 at(c->transform()->position().x, c->transform()->position().y);
            EXPECT_NEAR(at.x, icon.x, 0.5f);
            EXPECT_NEAR(at.y, icon.y, 0.5f);
        }
    }
    EXPECT_EQ(pulse->landed(), gain) << "every coin lands once";
    EXPECT_EQ(std::count(landed.begin(), landed.end(), true), gain);
    EXPECT_GE(pulse->ticks(), 1);
    EXPECT_LT(pulse->ticks(), gain) << "a shower's ticks close together are one";
    EXPECT_EQ(ui->coinCounterPulse->icon->localScale().x, 1.0f) << "the pop is over";
    Frames(60);
    EXPECT_EQ(layer->childCount(), 0) << "every coin destroyed after its life";
    EXPECT_EQ(PlayerPrefs::GetInt("SaveCoin"), 40) << "banked only on leaving";
}

}  // namespace
