/*
 * Launches coins from a start object to a counter and checks where they begin, where they land,
 * and when they hide or disappear. The fixture places both ends on a canvas by anchors and keeps
 * an inactive coin as the template that Launch copies. Time advances in frames of 1/60 s, so each
 * wait is a frame count chosen to fall just past a flight or a lifetime.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/shop/CoinCounterPulse.h"
#include "game/shop/CoinFlight.h"
#include "game/shop/FlyingCoin.h"
#include "tween/Tweens.h"

using namespace engine;
using namespace game;

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr const char* COIN = "CoinFlightTest.Coin";

// A canvas with a start button low on the left and a counter high on the right.
class CoinFlightTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        tween::Tweens::Init();
        Templates::Register(COIN, [] {
            GameObject* coin = GameObject::Create("Coin");
            RectTransform::Of(coin)->SetSizeDelta({60.0f, 60.0f});
            // Launch refuses a template without this component, as the last test shows with a
            // hand-made object.
            coin->AddComponent<FlyingCoin>();
            return coin;
        });
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        start = Place("Start", canvas, {0.2f, 0.2f});
        target = Place("Counter", canvas, {0.8f, 0.9f});
        coinTemplate = Templates::Instantiate(Templates::Find(COIN), start->transform());
        coinTemplate->SetActive(false);
    }
    void TearDown() override { runtime.UnloadAll(); }

    static GameObject* Place(const char* name, GameObject* parent, glm::vec2 anchor) {
        GameObject* object = GameObject::Create(name, parent->transform());
        RectTransform* rect = RectTransform::Of(object);
        // Equal minimum and maximum anchors pin the object to one point, so its place follows from
        // the screen size: 0.2 of 540 gives x 108 and 0.9 of 960 gives y 864.
        rect->SetAnchors(anchor, anchor);
        rect->SetSizeDelta({200.0f, 120.0f});
        return object;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) runtime.Frame(DT);
    }

    Runtime runtime;
    GameObject* start = nullptr;
    GameObject* target = nullptr;
    GameObject* coinTemplate = nullptr;
};

TEST_F(CoinFlightTest, CoinStartsAtTheStartLandsOnTheTargetAndIsDestroyed) {
    const glm::vec2 from = CoinFlight::WorldPointOf(start);
    const glm::vec2 to = CoinFlight::WorldPointOf(target);
    EXPECT_FLOAT_EQ(from.x, 540.0f * 0.2f);
    EXPECT_FLOAT_EQ(to.y, 960.0f * 0.9f);

    // The numbers are the shortest flight, the longest flight and the coin's life in seconds.
    // Equal flight limits make the landing time exact.
    GameObject* coin = CoinFlight::Launch(coinTemplate, start, target, 0.6f, 0.6f, 1.0f);
    ASSERT_NE(coin, nullptr);
    // A Ref turns false once its object is destroyed, so the end of the coin can be tested without
    // touching a dead pointer.
    Ref<GameObject> flying(coin);
    EXPECT_EQ(coin->transform()->parent(), start->transform());
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_FALSE(coinTemplate->activeSelf());
    Frames(1);
    const glm::vec2 early = CoinFlight::WorldPointOf(coin);
    // One frame into the flight the coin may have moved a little, hence the wide tolerance.
    EXPECT_NEAR(early.x, from.x, 25.0f);
    EXPECT_NEAR(early.y, from.y, 40.0f);

    // With the frame above this makes 41 frames, about 0.68 s: landed, but still within its 1 s
    // life.
    Frames(40);  // past the 0.6 s flight
    ASSERT_TRUE(flying);
    const glm::vec2 landed = CoinFlight::WorldPointOf(coin);
    EXPECT_NEAR(landed.x, to.x, 0.5f);
    EXPECT_NEAR(landed.y, to.y, 0.5f);

    // 66 frames in total, or 1.1 s, so the life has run out.
    Frames(25);  // past its 1 s life
    EXPECT_FALSE(flying);
}

TEST_F(CoinFlightTest, AShowerFliesOverTheTopLayerLandsOnceEachAndStaysHiddenFromAHiddenStart) {
    GameObject* layer = GameObject::Create("Top", start->transform()->parent());
    RectTransform::Of(layer)->StretchToParent();
    auto* counter = target->AddComponent<CoinCounterPulse>();
    counter->icon = target->transform();
    // The layer becomes the coins' parent in place of the start, and the landing counter is told
    // of each arrival.
    const CoinFlight::Burst burst{.spread = 100.0f, .layer = layer->transform(), .landing = counter};
    const glm::vec2 from = CoinFlight::WorldPointOf(start);
    const glm::vec2 to = CoinFlight::WorldPointOf(target);
    std::vector<Ref<GameObject>> coins;
    for (int i = 0; i < 20; ++i)
        coins.emplace_back(CoinFlight::Launch(coinTemplate, start, target, 0.6f, 1.0f, 1.5f, burst));
    for (const Ref<GameObject>& c : coins) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->transform()->parent(), layer->transform());
        const glm::vec3 p = c->transform()->position();
        // No frame has run, so these are the scattered starting points. A spread of 100 canvas
        // units at half scale is 50 world units, plus 0.5 of tolerance.
        EXPECT_LE(glm::length(glm::vec2(p.x, p.y) - from), 100.0f * 0.5f + 0.5f)
            << "within the spread (canvas at half scale)";
    }
    // 62 frames are about 1.03 s: longer than the 1.0 s flight limit and shorter than the 1.5 s
    // life, so the landed coins still exist to be examined.
    Frames(62);  // past the longest flight
    EXPECT_EQ(counter->landed(), 20);
    for (const Ref<GameObject>& c : coins) {
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->activeSelf()) << "a landed coin hides";
        EXPECT_NEAR(c->transform()->position().x, to.x, 0.5f);
        EXPECT_NEAR(c->transform()->position().y, to.y, 0.5f);
    }

    // From a start on a hidden panel the coin stays under it, unseen, and still lands once.
    start->SetActive(false);
    GameObject* hidden = CoinFlight::Launch(coinTemplate, start, target, 0.6f, 0.6f, 1.5f, burst);
    ASSERT_NE(hidden, nullptr);
    // The same burst names a layer, but a hidden start overrides it; on the visible layer the coin
    // would show up over another screen.
    EXPECT_EQ(hidden->transform()->parent(), start->transform());
    Frames(40);
    // The earlier 20 plus this one: the landing counts although the coin's parent is inactive.
    EXPECT_EQ(counter->landed(), 21);
}

TEST_F(CoinFlightTest, MissingPiecesFlyNothing) {
    EXPECT_EQ(CoinFlight::Launch(nullptr, start, target, 0.6f, 1.0f, 1.0f), nullptr);
    EXPECT_EQ(CoinFlight::Launch(coinTemplate, nullptr, target, 0.6f, 1.0f, 1.0f), nullptr);
    // Has no FlyingCoin, so it is turned down just like the null template and the null start.
    GameObject* handMade = GameObject::Create("HandMade");
    EXPECT_EQ(CoinFlight::Launch(handMade, start, target, 0.6f, 1.0f, 1.0f), nullptr);
}

}  // namespace
