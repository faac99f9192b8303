/*
 * Runs the splash screen frame by frame, checking the logo's path up to its resting place and then
 * that the adverts are initialised with a smart banner showing at the bottom.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/Splash.h"
#include "sdk/Adverts.h"

using namespace engine;

namespace {

TEST(SplashTest, LogoBacksOffOvershootsAndLandsOnTheMiddleWithABottomBanner) {
    sdk::Adverts::ResetForTests();
    Runtime runtime;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* logo = GameObject::Create("Logo", canvas->transform())->AddComponent<RectTransform>();
    logo->SetAnchoredPosition({0.0f, -1000.0f});
    canvas->AddComponent<game::Splash>()->splashLogoImg = Ref<RectTransform>(logo);

    // Frames of a quarter second: the curve is sampled at 0, 0.25, 0.5 and 0.75 of the move.
    const float expectedY[] = {-1000.0f, -1093.75f, -500.0f, 93.75f, 0.0f};
    // The first frame samples the starting point and the fifth the end. Of the 1000 units to
    // travel, the logo first backs off 93.75, is halfway at 0.5 s, and overshoots by the same
    // 93.75 before settling at 0.
    for (float y : expectedY) {
        runtime.Frame(0.25);
        EXPECT_NEAR(logo->anchoredPosition().y, y, 1e-2f);
    }
    EXPECT_TRUE(sdk::Adverts::IsInitialized());
    EXPECT_TRUE(sdk::Adverts::IsBannerVisible());
    EXPECT_EQ(sdk::Adverts::bannerPosition(), sdk::Adverts::BannerPosition::Bottom);
    EXPECT_EQ(sdk::Adverts::bannerType(), sdk::Adverts::BannerType::SmartBanner);
    runtime.UnloadAll();
    sdk::Adverts::ResetForTests();
}

}  // namespace
