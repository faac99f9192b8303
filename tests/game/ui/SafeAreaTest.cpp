#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/SafeArea.h"

using namespace engine;

namespace {

class SafeAreaTest : public ::testing::Test {
protected:
    Runtime runtime;
    ~SafeAreaTest() override {
        runtime.UnloadAll();
        Screen::SetSize(540, 960);
        Screen::SetSafeArea({});
    }
    RectTransform* MakeFitted() {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* panel = GameObject::Create("SafePanel", canvas->transform());
        RectTransform* rect = panel->AddComponent<RectTransform>();
        rect->SetSizeDelta({12.0f, 34.0f});
        panel->AddComponent<game::SafeArea>();
        return rect;
    }
};

TEST_F(SafeAreaTest, AnchorsAreTheSafeAreaAsFractionsOfTheScreen) {
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea({0.0f, 100.0f, 1080.0f, 2100.0f});
    RectTransform* rect = MakeFitted();
    EXPECT_NEAR(rect->anchorMin().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rect->anchorMin().y, 0.0416667f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().x, 1.0f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().y, 0.9166667f, 1e-6f);
    // Nothing else of the rectangle changes.
    EXPECT_EQ(rect->sizeDelta(), glm::vec2(12.0f, 34.0f));
}

TEST_F(SafeAreaTest, RefitsInTheFrameAChangeIsSeen) {
    Screen::SetSize(1080, 2400);
    Screen::SetSafeArea({0.0f, 100.0f, 1080.0f, 2100.0f});
    RectTransform* rect = MakeFitted();
    EXPECT_NEAR(rect->anchorMin().y, 100.0f / 2400.0f, 1e-6f);
    runtime.Frame(0.02);
    // Turned: landscape with a notch on the left. The upright view (608 x 1080, centred) lies
    // clear of it, so the whole view is safe.
    Screen::SetSize(2400, 1080);
    Screen::SetSafeArea({100.0f, 0.0f, 2300.0f, 1080.0f});
    runtime.Frame(0.02);
    EXPECT_EQ(rect->anchorMin(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect->anchorMax(), glm::vec2(1.0f, 1.0f));
    // A window only a little wider than the view: the notch reaches into it.
    Screen::SetSize(700, 1080);
    Screen::SetSafeArea({80.0f, 0.0f, 620.0f, 1080.0f});
    runtime.Frame(0.02);
    EXPECT_NEAR(rect->anchorMin().x, (80.0f - 46.0f) / 608.0f, 1e-6f);
    EXPECT_NEAR(rect->anchorMax().x, (700.0f - 46.0f - 46.0f) / 608.0f, 1e-6f);
}

}  // namespace
