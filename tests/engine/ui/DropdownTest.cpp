/*
 * Tests a dropdown from its option list through to its caption and its change event. The fixture
 * builds one control with a caption text and a flag image and records the values the event reports
 * in a vector. Some tests set values directly and look at the result at once; others send a named
 * click, run a frame and then look at the list, the value and the drawn vertices.
 */
#include "engine/ui/Dropdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

class DropdownTest : public ::testing::Test {
protected:
    DropdownTest() {
        runtime.AddSystem(&events, SystemOrder::EventSystem);
        runtime.AddSystem(&ui, SystemOrder::Ui);
        Canvas* canvas = MakeCanvas();
        RectTransform* rt = MakeRect("LanguageDropdown", canvas->gameObject(), {540, 1200}, {400, 100});
        rt->gameObject()->AddComponent<Image>();
        dropdown = rt->gameObject()->AddComponent<Dropdown>();
        caption = MakeRect("Label", rt->gameObject(), {200, 50}, {300, 80})->gameObject()->AddComponent<Text>();
        flag = MakeRect("Flag", rt->gameObject(), {30, 50}, {50, 50})->gameObject()->AddComponent<Image>();
        dropdown->SetCaptionText(caption);
        dropdown->SetCaptionImage(flag);
        // The handler keeps a pointer to the fixture. The constructor body runs after the members
        // are built, so the vector is ready before an event can arrive.
        dropdown->onValueChanged.Add([this](int v) { changes.push_back(v); });
    }

    uitest::ScreenFixture screen;
    Runtime runtime;
    EventSystem events;
    UiSystem ui;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    Image* flag = nullptr;
    std::vector<int> changes;
};

}  // namespace

TEST_F(DropdownTest, ChangingTheValueRaisesTheEventOnceAndRefreshesTheCaption) {
    dropdown->AddOptions(std::vector<std::string>{"English", "Norsk", "Deutsch"});
    EXPECT_EQ(caption->text(), "English");
    EXPECT_FALSE(flag->enabled()) << "no sprite, no caption image";
    EXPECT_TRUE(changes.empty()) << "adding options is no choice";

    dropdown->SetValue(2);
    EXPECT_EQ(changes, std::vector<int>{2});
    EXPECT_EQ(caption->text(), "Deutsch");
    dropdown->SetValue(2);
    EXPECT_EQ(changes.size(), 1u) << "the same value again raises nothing";
    // With three options 99 is clamped to 2, which is already the value. The clamp therefore has
    // to come before the comparison, or an event would be raised.
    dropdown->SetValue(99);
    EXPECT_EQ(dropdown->value(), 2) << "clamped";
    EXPECT_EQ(changes.size(), 1u);

    dropdown->SetValueWithoutNotify(1);
    EXPECT_EQ(caption->text(), "Norsk");
    EXPECT_EQ(changes.size(), 1u);

    // Writing to the caption directly puts it out of step with the value; the refresh restores it
    // from option 1.
    caption->SetText("stale");
    dropdown->RefreshShownValue();
    EXPECT_EQ(caption->text(), "Norsk");

    dropdown->ClearOptions();
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "");
}

TEST_F(DropdownTest, AClickOpensTheListAChoiceSetsTheValueAndClosesIt) {
    dropdown->AddOptions(std::vector<std::string>{"English", "Norsk", "Deutsch"});
    runtime.Frame(0.02);
    // Copied as a number, because the draw list is rebuilt by the next frame.
    const size_t closedVertices = ui.drawList().vertices().size();

    // The clicks here follow one order: begin the input frame, click by name, run the runtime
    // frame, then check.
    Input::BeginFrame();
    ASSERT_TRUE(EventSystem::Click("LanguageDropdown"));
    runtime.Frame(0.02);
    ASSERT_TRUE(dropdown->IsExpanded());
    EXPECT_GT(ui.drawList().vertices().size(), closedVertices) << "the open list is drawn";
    // Items sit right below the control, one control-height each.
    const auto item1 = EventSystem::ScreenCenterOf(EventSystem::FindButtonByName("Item 1: Norsk"));
    ASSERT_TRUE(item1.has_value());
    EXPECT_NEAR(item1->x, 540.0f, 1e-3f);
    // The control's bottom edge is 1200 - 50 = 1150. Item 0 spans 1050 to 1150 and item 1 spans
    // 950 to 1050, so its centre is at 1000.
    EXPECT_NEAR(item1->y, 1150.0f - 150.0f, 1e-3f);

    Input::BeginFrame();
    ASSERT_TRUE(EventSystem::Click("Item 1: Norsk"));
    runtime.Frame(0.02);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(caption->text(), "Norsk");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr) << "destroyed at the end of the frame";

    // A tap outside the list closes it without a choice.
    Input::BeginFrame();
    ASSERT_TRUE(EventSystem::Click("LanguageDropdown"));
    runtime.Frame(0.02);
    ASSERT_TRUE(dropdown->IsExpanded());
    // This point lies well outside the control, which spans 340 to 740 across and 1150 to 1250 up.
    uitest::Tap(runtime, {50, 50});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(DropdownTest, TheListClosesWhenTheControlIsDeactivated) {
    dropdown->AddOptions(std::vector<std::string>{"A", "B"});
    dropdown->Show();
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list must count as closed at once, with no frame run. Its object is destroyed later, so
    // the search by name waits until after the frame.
    dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    runtime.Frame(0.02);
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
}
