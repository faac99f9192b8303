/*
 * Follows the coin counter's reaction to landing coins: the icon pops, a flash lights over it, and
 * both settle again within a few frames. Landings and ticks are counted separately, and the test
 * steps frames between landings to tell the two apart. Hiding the counter has to reset everything
 * at once, because a hidden object gets no more frame updates to finish the effect.
 */
#include "game/shop/CoinCounterPulse.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace game;

namespace {

constexpr double DT = 1.0 / 60.0;

TEST(CoinCounterPulseTest, ALandingPopsTheIconAndLightsItUpAndHidingTheCounterPutsItOut) {
    Screen::SetSize(540, 960);
    Runtime runtime;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* icon = GameObject::Create("Icon", canvas->transform());
    RectTransform* iconRect = RectTransform::Of(icon);
    iconRect->SetAnchors({0.8f, 0.9f}, {0.8f, 0.9f});
    iconRect->SetSizeDelta({76.0f, 76.0f});
    GameObject* flashObject = GameObject::Create("Flash", canvas->transform());
    RectTransform::Of(flashObject)->SetSizeDelta({76.0f, 76.0f});
    auto* flash = flashObject->AddComponent<Image>();
    auto* pulse = icon->AddComponent<CoinCounterPulse>();
    pulse->icon = icon->transform();
    pulse->flash = flash;
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(DT);
    };

    pulse->Land();
    frames(3);
    EXPECT_GT(icon->transform()->localScale().x, 1.0f);
    EXPECT_GT(flash->color().a, 0.0f);
    // The flash was never given the icon's anchors, so it can only lie here if the pulse moved it.
    EXPECT_NEAR(RectTransform::Of(flashObject)->screenRect().center().x, iconRect->screenRect().center().x, 0.5f)
        << "the flash lies over the icon";
    frames(10);  // past the pop
    EXPECT_EQ(icon->transform()->localScale().x, 1.0f);
    EXPECT_EQ(flash->color().a, 0.0f);

    pulse->Land();
    pulse->Land();  // in the same moment: one tick
    // Three landings but two ticks: one for the first coin and one shared by the pair that came
    // with no frame between them.
    EXPECT_EQ(pulse->landed(), 3);
    EXPECT_EQ(pulse->ticks(), 2);
    frames(2);
    icon->SetActive(false);
    // Checked without running a frame, so deactivation itself must clear the effect.
    EXPECT_EQ(flash->color().a, 0.0f) << "no flash left lit over another screen";
    EXPECT_EQ(icon->transform()->localScale().x, 1.0f);

    // A coin landing while the counter is hidden (a shop opened mid-flight) lights nothing
    // that no frame would put out again.
    pulse->Land();
    frames(2);
    EXPECT_EQ(pulse->landed(), 4);
    EXPECT_EQ(flash->color().a, 0.0f);
    runtime.UnloadAll();
}

}  // namespace
