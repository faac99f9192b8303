#include <string>

#include "GameSceneFixture.h"
#include "engine/core/DeviceProfile.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

// The Game scene on each phone screen: every button and panel card that shows on the menu, in
// a run, in the pause menu and in the shop lies inside the safe area, clear of the camera
// cutout and the gesture or navigation bar.
class DeviceLayoutTest : public scenetest::GameSceneFixture {
protected:
    ~DeviceLayoutTest() override {
        Screen::SetSize(540, 960);
        Screen::SetDpi(160.0f);
        Screen::SetSafeArea({});
    }

    // The active buttons and cards of the game's own UI (the sample advert is not the game's).
    // Names those outside the safe area; `checked` counts what was looked at.
    static std::string Outside(const ScreenRect& safe, int& checked) {
        std::string outside;
        checked = 0;
        const float slack = 0.5f;
        for (RectTransform* rect : GameObject::FindObjectsOfType<RectTransform>()) {
            GameObject* object = rect->gameObject();
            const std::string& name = object->name();
            const bool card = name.size() > 4 && name.compare(name.size() - 4, 4, "Card") == 0;
            if (!object->GetComponent<Button>() && !card) continue;
            if (object->transform()->root()->gameObject()->name() != "UI") continue;
            ++checked;
            const Rect r = rect->screenRect();
            if (r.x < safe.x - slack || r.y < safe.y - slack || r.x + r.width > safe.x + safe.width + slack ||
                r.y + r.height > safe.y + safe.height + slack)
                outside += " " + name;
        }
        return outside;
    }
};

TEST_F(DeviceLayoutTest, ButtonsAndCardsKeepOutOfTheCutoutAndTheBarsOnEveryDevice) {
    SetLevels(2, 40, 0);
    for (const DeviceProfile& device : DeviceProfile::All()) {
        SCOPED_TRACE(device.name);
        device.Apply();
        // The window is the device's screen; the game's upright view is fitted inside it.
        EXPECT_EQ(Screen::windowWidth(), device.width);
        EXPECT_EQ(Screen::windowHeight(), device.height);
        EXPECT_EQ(Screen::height(), device.height);
        EXPECT_FLOAT_EQ(Screen::dpi(), device.dpi);
        const ScreenRect safe = Screen::safeArea();
        EXPECT_EQ(safe.y, static_cast<float>(device.insetBottom));
        EXPECT_EQ(safe.y + safe.height, static_cast<float>(device.height - device.insetTop));

        int checked = 0;
        LoadGame();
        Click("ConsentCloseButton");
        Frames(2);
        EXPECT_EQ(Outside(safe, checked), "") << "on the menu";
        EXPECT_GE(checked, 4) << "pause, settings, shop, coins";
        ASSERT_TRUE(Click("TapToPlayButton"));
        Frames(2);
        EXPECT_EQ(Outside(safe, checked), "") << "in a run";
        ASSERT_TRUE(Click("PauseButton"));
        Frames(2);
        EXPECT_EQ(Outside(safe, checked), "") << "in the pause menu";
        EXPECT_GE(checked, 3) << "the pause card and its buttons";
        runtime.UnloadAll();
        LoadGame();
        Click("ConsentCloseButton");
        Frames(1);
        ASSERT_TRUE(Click("ShopButton"));
        Frames(2);
        EXPECT_EQ(Outside(safe, checked), "") << "in the shop";
        EXPECT_GE(checked, 20) << "the skins and the shop's buttons";
        runtime.UnloadAll();
    }
}

}  // namespace
