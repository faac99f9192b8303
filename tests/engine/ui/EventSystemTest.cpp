/*
 * Tests how a pointer position becomes a hit, a press, a click or a focus. Scenes are built from
 * canvases, rects and buttons whose click counters are local ints, and input goes in through
 * PointerFrame, Tap, Click by name, MoveFocus or Submit. Counters run on through a test, so a
 * later expectation includes the clicks of earlier steps. Positions given to MakeRect and
 * MakeButton are centres measured from the parent's lower-left corner, which is how the screen
 * points in the checks are worked out.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::MakeButton;
using uitest::MakeCanvas;
using uitest::MakeRect;
using uitest::PointerFrame;
using uitest::Tap;

namespace {

// No UI drawing system is added: hits here depend on rects, canvas order and component state, not
// on a built draw list.
class EventSystemTest : public ::testing::Test {
protected:
    EventSystemTest() { runtime.AddSystem(&events, SystemOrder::EventSystem); }

    uitest::ScreenFixture screen;
    Runtime runtime;
    EventSystem events;
};

}  // namespace

TEST_F(EventSystemTest, TheTopmostTargetTakesTheHit) {
    Canvas* low = MakeCanvas("Low", 5);
    Canvas* high = MakeCanvas("High", 10);
    // Back covers 300 to 700 on both axes and Front 400 to 600. Child is centred 50 units in from
    // Back's corner, at (350, 350), where Front does not reach. The point (400, 650) is above
    // Front but still inside Back.
    GameObject* back = MakeRect("Back", low->gameObject(), {500, 500}, {400, 400})->gameObject();
    back->AddComponent<Image>();
    GameObject* front = MakeRect("Front", low->gameObject(), {500, 500}, {200, 200})->gameObject();
    front->AddComponent<Image>();
    GameObject* child = MakeRect("Child", back, {50, 50}, {50, 50})->gameObject();
    child->AddComponent<Image>();

    EXPECT_EQ(EventSystem::Raycast({500, 500}), front) << "the later sibling is on top";
    EXPECT_EQ(EventSystem::Raycast({400, 650}), back);
    EXPECT_EQ(EventSystem::Raycast({350, 350}), child) << "a child is over its parent";
    EXPECT_EQ(EventSystem::Raycast({50, 50}), nullptr);

    GameObject* cover = MakeRect("Cover", high->gameObject(), {500, 500}, {100, 100})->gameObject();
    cover->AddComponent<Image>();
    EXPECT_EQ(EventSystem::Raycast({500, 500}), cover) << "a higher sorting order is on top";
    // Order 0 is below the other canvas's 5, so the whole High canvas drops under it, although it
    // was created later.
    high->SetSortingOrder(0);
    EXPECT_EQ(EventSystem::Raycast({500, 500}), front);

    // The ray goes on to the next target beneath, which is Back; the cover is still there but now
    // lies lower.
    front->GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(EventSystem::Raycast({500, 500}), back) << "not a raycast target";
    child->SetActive(false);
    EXPECT_EQ(EventSystem::Raycast({350, 350}), back) << "inactive objects are skipped";
}

TEST_F(EventSystemTest, CanvasGroupsGateHitsByBlocksRaycastsNotByAlpha) {
    Canvas* canvas = MakeCanvas();
    int behind = 0, panelClicks = 0;
    MakeButton("Behind", canvas->gameObject(), {500, 500}, {300, 300}, &behind);
    // The panel has no Image, so it takes no hit itself. Its corner is at (200, 200), which puts
    // PanelButton at (500, 500), right over Behind.
    GameObject* panel = MakeRect("Panel", canvas->gameObject(), {500, 500}, {600, 600})->gameObject();
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    MakeButton("PanelButton", panel, {300, 300}, {200, 200}, &panelClicks);

    group->SetAlpha(0.0f);
    Tap(runtime, {500, 500});
    EXPECT_EQ(panelClicks, 1) << "an invisible group that blocks still takes the touch";
    EXPECT_EQ(behind, 0);

    group->SetBlocksRaycasts(false);
    Tap(runtime, {500, 500});
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(behind, 1) << "a group that does not block lets the touch through";

    group->SetBlocksRaycasts(true);
    group->SetAlpha(1.0f);
    // The group blocks again and is fully visible, so the lost click can only come from the
    // interactable flag.
    group->SetInteractable(false);
    Tap(runtime, {500, 500});
    EXPECT_EQ(panelClicks, 1) << "an uninteractable group disables its buttons";
    EXPECT_EQ(behind, 1) << "but still blocks what is behind";
}

TEST_F(EventSystemTest, AButtonFiresOnReleaseOverItselfOnly) {
    Canvas* canvas = MakeCanvas();
    int a = 0, b = 0;
    MakeButton("A", canvas->gameObject(), {200, 200}, {100, 100}, &a);
    MakeButton("B", canvas->gameObject(), {600, 200}, {100, 100}, &b);

    // A spans 150 to 250 across and B 550 to 650, both at the same height. The press and the
    // release are separate frames, so the system has to remember where the press began.
    PointerFrame(runtime, true, {200, 200});
    EXPECT_EQ(a, 0) << "nothing fires on the press";
    PointerFrame(runtime, false, {600, 200});
    EXPECT_EQ(a + b, 0) << "pressed on A, released on B";

    PointerFrame(runtime, true, {600, 600});
    PointerFrame(runtime, false, {600, 200});
    EXPECT_EQ(b, 0) << "released on B without pressing it";

    PointerFrame(runtime, true, {200, 200});
    PointerFrame(runtime, true, {600, 200});  // dragged off: not shown pressed
    // The press still belongs to A while the pointer is over B; only the pressed look is dropped.
    // Coming back to (210, 190), inside A, restores it, and the release there counts as a click.
    EXPECT_FALSE(events.pressedSelectable()->isPressed());
    PointerFrame(runtime, true, {210, 190});
    EXPECT_TRUE(events.pressedSelectable()->isPressed());
    PointerFrame(runtime, false, {210, 190});
    EXPECT_EQ(a, 1);
    // Only the runtime advances here, with no new pointer input, so the release already handled
    // must not be taken a second time.
    runtime.Frame(0.02);
    EXPECT_EQ(a, 1) << "one release, one click, even without a new input frame";
}

TEST_F(EventSystemTest, AnUninteractableButtonIgnoresTheTapAndShieldsWhatIsBehind) {
    Canvas* canvas = MakeCanvas();
    int behind = 0, front = 0;
    MakeButton("Behind", canvas->gameObject(), {300, 300}, {200, 200}, &behind);
    Button* button = MakeButton("Front", canvas->gameObject(), {300, 300}, {100, 100}, &front);
    // Front lies over the middle of Behind. While it is disabled neither counter may move: the hit
    // stops at Front instead of looking for a working button below.
    button->SetInteractable(false);
    Tap(runtime, {300, 300});
    EXPECT_EQ(front, 0);
    EXPECT_EQ(behind, 0);
    button->SetInteractable(true);
    Tap(runtime, {300, 300});
    EXPECT_EQ(front, 1);

    // A text on a button passes its hit to the button above it.
    Text* label = MakeRect("Label", button->gameObject(), {50, 50}, {80, 40})->gameObject()->AddComponent<Text>();
    // Asserted first, because the next tap shows the hand-over to the parent only if the label is
    // what the ray really hits.
    ASSERT_EQ(EventSystem::Raycast({300, 300}), label->gameObject());
    Tap(runtime, {300, 300});
    EXPECT_EQ(front, 2);
}

TEST_F(EventSystemTest, SpaceHoldsThePointerForPlayButClicksNothing) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("PauseButton", canvas->gameObject(), {540, 960}, {400, 400}, &clicks);
    Input::SetPointer(false, 540, 960);  // the mouse rests over the button

    Input::BeginFrame();
    // Space counts as a held mouse button for the game, although the pointer itself is up and
    // resting inside the button, which spans 340 to 740 across.
    Input::SetKey(KeyCode::Space, true);
    runtime.Frame(0.02);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(events.IsPointerOverGameObject()) << "a Space hold is always for play";
    Input::BeginFrame();
    Input::SetKey(KeyCode::Space, false);
    runtime.Frame(0.02);
    // The release of Space must not be read as a release over the button, and no press may be left
    // pending.
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.pressedSelectable(), nullptr);

    Tap(runtime, {540, 960});
    EXPECT_EQ(clicks, 1);
    // The flag still holds after the tap's release, so game code that runs afterwards can tell
    // that the touch was the UI's. The tap on empty space clears it.
    EXPECT_TRUE(events.IsPointerOverGameObject()) << "the game must leave this tap alone";
    Tap(runtime, {100, 100});
    EXPECT_FALSE(events.IsPointerOverGameObject());
    runtime.Frame(0.02);
    EXPECT_FALSE(events.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ClickByNameTapsTheCentreOfTheActiveButton) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0, hidden = 0;
    Button* button = MakeButton("ShopButton", canvas->gameObject(), {800, 300}, {100, 60}, &clicks);
    Button* other = MakeButton("HiddenButton", canvas->gameObject(), {100, 100}, {50, 50}, &hidden);
    other->gameObject()->SetActive(false);

    const auto centre = EventSystem::ScreenCenterOf(button->gameObject());
    ASSERT_TRUE(centre.has_value());
    // The centre comes back as an optional, so it is asserted to hold a value before it is read.
    EXPECT_EQ(*centre, glm::vec2(800, 300));

    Input::BeginFrame();
    EXPECT_TRUE(EventSystem::Click("ShopButton"));
    runtime.Frame(0.02);
    EXPECT_EQ(clicks, 1);

    // Capturing starts here, before the two failing clicks. A name that belongs to an inactive
    // button fails just like an unknown one, and the frame that follows must deliver no click.
    LogCapture log;
    Input::BeginFrame();
    EXPECT_FALSE(EventSystem::Click("HiddenButton"));
    EXPECT_FALSE(EventSystem::Click("NoSuchButton"));
    runtime.Frame(0.02);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(log.Contains("click: no active button named \"NoSuchButton\""));
}

TEST_F(EventSystemTest, ADestroyedButtonMidPressIsForgotten) {
    Canvas* canvas = MakeCanvas();
    int clicks = 0;
    Button* button = MakeButton("Gone", canvas->gameObject(), {200, 200}, {100, 100}, &clicks);
    PointerFrame(runtime, true, {200, 200});
    // Destruction takes effect at the end of a frame, so one runs between the destroy and the
    // release. By then the event system must have dropped its pointer to the pressed button.
    Object::Destroy(button->gameObject());
    runtime.Frame(0.02);
    PointerFrame(runtime, false, {200, 200});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.pressedSelectable(), nullptr);
}

TEST_F(EventSystemTest, TheFocusMovesAmongControlsATapCouldPressAndSubmitTapsIt) {
    Canvas* canvas = MakeCanvas();
    int left = 0, mid = 0, right = 0, top = 0;
    Button* leftButton = MakeButton("Left", canvas->gameObject(), {200, 400}, {200, 100}, &left);
    Button* midButton = MakeButton("Mid", canvas->gameObject(), {540, 400}, {200, 100}, &mid);
    Button* rightButton = MakeButton("Right", canvas->gameObject(), {880, 400}, {200, 100}, &right);
    Button* topButton = MakeButton("Top", canvas->gameObject(), {540, 1600}, {200, 100}, &top);

    // With nothing focused the first move lands nearest the view's centre (540, 960).
    const struct {
        // The rows form one walk and depend on their order. Measured from (540, 960), Mid is 560
        // away, Top 640 and the outer two about 655, so the first move lands on Mid whatever its
        // direction.
        glm::vec2 direction;
        Selectable* expected;
    } moves[] = {
        {{1, 0}, midButton},  {{1, 0}, rightButton}, {{1, 0}, rightButton},  // nothing further right
        {{-1, 0}, midButton}, {{-1, 0}, leftButton}, {{0, 1}, topButton},   {{0, -1}, midButton},
    };
    for (const auto& move : moves) {
        events.MoveFocus(move.direction);
        EXPECT_EQ(events.focusedSelectable(), move.expected)
            << "after (" << move.direction.x << ", " << move.direction.y << ")";
    }
    EXPECT_TRUE(midButton->isFocused());
    EXPECT_FALSE(leftButton->isFocused());

    Input::BeginFrame();
    // Submit reports that it used the press; the click itself is checked after the frame.
    EXPECT_TRUE(events.Submit());
    runtime.Frame(0.02);
    EXPECT_EQ(mid, 1);
    EXPECT_EQ(events.focusedSelectable(), midButton) << "the focus stays after its own tap";

    // A panel over the focused control drops the focus, and moves pass under it.
    Canvas* above = MakeCanvas("Above", 10);
    // The panel spans 390 to 690 across and 250 to 550 up, which hides Mid completely. The focus
    // is asked for with no frame in between, so the answer must already take the cover into
    // account.
    MakeRect("Panel", above->gameObject(), {540, 400}, {300, 300})->gameObject()->AddComponent<Image>();
    EXPECT_EQ(events.focusedSelectable(), nullptr);
    // Nothing is focused now, so this is a first move again: it takes the nearest reachable
    // control to the centre, Top, even though the direction is down.
    events.MoveFocus({0, -1});
    EXPECT_EQ(events.focusedSelectable(), topButton) << "the covered one is not a choice";
    events.MoveFocus({0, -1});
    Selectable* below = events.focusedSelectable();
    // Left and Right are both 340 units to the side of Top and equally far down, so the tie may go
    // either way.
    EXPECT_TRUE(below == leftButton || below == rightButton) << "straight down is under the panel";

    // The real pointer takes over from the focus.
    Tap(runtime, {540, 1600});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(events.focusedSelectable(), nullptr);
    EXPECT_FALSE(leftButton->isFocused() || rightButton->isFocused());
    EXPECT_EQ(left + right, 0);
}

TEST_F(EventSystemTest, SubmitWithoutAFocusTapsTheControlAtTheCentreOrFocusesTheNearest) {
    Canvas* canvas = MakeCanvas();
    int corner = 0;
    Button* cornerButton = MakeButton("Corner", canvas->gameObject(), {100, 100}, {100, 100}, &corner);

    Input::BeginFrame();
    // The only button is far from the centre. Submit leaves it unfocused and returns false, so the
    // caller can hand the press to the game.
    EXPECT_FALSE(events.Submit()) << "nothing at the centre: the press is play's";
    runtime.Frame(0.02);
    EXPECT_EQ(corner, 0);

    // A screen-wide button behind the others (a menu's tap-to-play) is tapped at once.
    int play = 0;
    Button* playButton = MakeButton("TapToPlay", canvas->gameObject(), {540, 960}, {1080, 1920}, &play);
    // Moved to the first sibling so that it lies behind Corner. The centre of the screen now hits
    // it, and a single Submit is enough.
    playButton->transform()->SetSiblingIndex(0);
    Input::BeginFrame();
    EXPECT_TRUE(events.Submit());
    runtime.Frame(0.02);
    EXPECT_EQ(play, 1);

    // A panel over the centre: the first press focuses its nearest control, the next taps it.
    playButton->gameObject()->SetActive(false);
    // The panel's lower-left corner is at (140, 560), so Ok is centred at (540, 760) and ends at
    // 810, below the centre point. The centre hits only the panel's Image, which has no control of
    // its own to tap.
    Canvas* above = MakeCanvas("Above", 10);
    GameObject* panel = MakeRect("Panel", above->gameObject(), {540, 960}, {800, 800})->gameObject();
    panel->AddComponent<Image>();
    int ok = 0;
    Button* okButton = MakeButton("Ok", panel, {400, 200}, {300, 100}, &ok);
    Input::BeginFrame();
    // True here means the press was used to set the focus, not that something was clicked, which
    // is why the counter is still 0 after the frame.
    EXPECT_TRUE(events.Submit());
    runtime.Frame(0.02);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(events.focusedSelectable(), okButton);
    Input::BeginFrame();
    EXPECT_TRUE(events.Submit());
    runtime.Frame(0.02);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(corner, 0);
    EXPECT_FALSE(cornerButton->isFocused());
}
