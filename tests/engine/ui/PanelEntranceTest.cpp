/*
 * Tests the timed entrance and exit of a dialog over a button. The fixture attaches a
 * PanelEntrance to an inactive veil and its card; activating the veil starts the wait, and running
 * frames takes the card in. The tests sample group alpha, card position and which button a tap
 * would reach, so that what is seen and what can be touched are checked together. Close runs the
 * exit, after which the veil is hidden.
 */
#include "engine/ui/PanelEntrance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using uitest::MakeButton;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

constexpr double DT = 1.0 / 60.0;
constexpr float DIM = 0.6f;

// A button behind a dialog: a veil over the screen with a card holding a button of its own.
class PanelEntranceTest : public ::testing::Test {
protected:
    PanelEntranceTest() {
        Canvas* canvas = MakeCanvas();
        MakeButton("Behind", canvas->gameObject(), {540, 900}, {400, 400}, &behindClicks);
        veil = MakeRect("Veil", canvas->gameObject(), {540, 960}, {1080, 1920})->gameObject();
        veil->AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, DIM});
        card = MakeRect("Card", veil, {540, 960}, {800, 600})->gameObject();
        card->AddComponent<Image>();
        // The card's corner is at (140, 660), so Ok covers 390 to 690 across and 760 to 1160 up.
        // Behind covers 340 to 740 and 700 to 1100. The probe point (540, 900) is inside both.
        MakeButton("Ok", card, {400, 300}, {300, 400}, &okClicks);
        veil->SetActive(false);
        entrance = PanelEntrance::Attach(veil, card->transform(), 0.25f);
    }
    ~PanelEntranceTest() override {
        // Unloaded in the destructor body, while the runtime and the screen still exist. The time
        // scale is global, so a test that paused it would otherwise freeze the next one.
        runtime.UnloadAll();
        Time::SetTimeScale(1.0f);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.Frame(DT);
    }
    // What takes a tap at the middle of the screen.
    static std::string TapTaker() {
        // A hit on a graphic with no control above it also gives "nothing", so a veil that
        // swallows touches can be told from one that lets them through.
        Selectable* taker = EventSystem::HandlerOf(EventSystem::Raycast({540, 900}));
        return taker ? taker->gameObject()->name() : "nothing";
    }
    // The image's own alpha times the alpha inherited from its groups, which is the dimming that
    // is really drawn.
    float DimAlpha() const { return veil->GetComponent<Image>()->color().a * UiGroupState::At(veil).alpha; }
    float CardY() const { return RectTransform::Of(card)->anchoredPosition().y; }

    uitest::ScreenFixture screen;
    Runtime runtime;
    int behindClicks = 0, okClicks = 0;
    GameObject* veil = nullptr;
    GameObject* card = nullptr;
    PanelEntrance* entrance = nullptr;
};

TEST_F(PanelEntranceTest, UnseenAndUntouchableThroughItsWaitThenInOnRealTimeEvenWhilePaused) {
    Time::SetTimeScale(0.0f);
    veil->SetActive(true);
    struct Moment {
        int frame;
        bool seen;
        const char* taker;
        bool settled;
    };
    // 60 frames a second: the wait ends at frame 15, the card is still from frame 32 on.
    const std::vector<Moment> moments = {
        {0, false, "Behind", false}, {14, false, "Behind", false}, {16, true, "Ok", false},
        {20, true, "Ok", false},     {32, true, "Ok", true},       {40, true, "Ok", true},
    };
    // The wait of 0.25 s is 15 frames. Frame 15 itself is not sampled, since rounding in the
    // summed time could put it on either side.
    int frame = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE("frame " + std::to_string(m.frame));
        // Runs only the frames since the previous row, so the rows must be in rising order. Row 0
        // looks at the state right after activation.
        Frames(m.frame - frame);
        frame = m.frame;
        EXPECT_EQ(UiGroupState::At(card).alpha > 0.0f, m.seen);
        EXPECT_EQ(TapTaker(), m.taker);
        EXPECT_EQ(entrance->settled(), m.settled);
        if (m.settled) {
            EXPECT_FLOAT_EQ(DimAlpha(), DIM);
            EXPECT_EQ(UiGroupState::At(card).alpha, 1.0f);
            EXPECT_EQ(CardY(), 960.0f);
        } else if (m.seen) {
            EXPECT_NE(CardY(), 960.0f) << "still rising";
        }
    }
}

TEST_F(PanelEntranceTest, ClosingLetsTouchesThroughAtOnceThenHidesAndTheNextOpeningStartsAfresh) {
    veil->SetActive(true);
    Frames(40);
    int closed = 0;
    // With a callback given, hiding the veil is the callback's task; the count shows it is called
    // once.
    entrance->Close([&] {
        ++closed;
        veil->SetActive(false);
    });
    EXPECT_EQ(TapTaker(), "Behind") << "a tap during the exit goes to what is under it";
    // The division is truncated, so one more frame makes sure the exit time has passed.
    Frames(static_cast<int>(PanelEntrance::EXIT_SEC / DT) + 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(veil->activeSelf());

    veil->SetActive(true);
    EXPECT_EQ(UiGroupState::At(card).alpha, 0.0f) << "opened again, it waits again";
    EXPECT_EQ(TapTaker(), "Behind");
    Frames(40);
    EXPECT_TRUE(entrance->settled());
    EXPECT_EQ(CardY(), 960.0f);
    entrance->Close();
    Frames(static_cast<int>(PanelEntrance::EXIT_SEC / DT) + 1);
    EXPECT_FALSE(veil->activeSelf()) << "with nothing to call, it hides itself";
}

TEST_F(PanelEntranceTest, ACardUnderACoverWaitsUnseenAndEntersAsSoonAsTheCoverGoes) {
    GameObject* cover = MakeRect("Cover", veil, {540, 960}, {900, 700})->gameObject();
    entrance->coveredBy = cover;
    veil->SetActive(true);
    // That is 1.5 s, six times the wait. If the wait began only when the cover left, the card
    // would still be unseen one frame later.
    Frames(90);
    EXPECT_EQ(UiGroupState::At(card).alpha, 0.0f);
    EXPECT_FALSE(entrance->settled());
    cover->SetActive(false);
    Frames(1);
    EXPECT_GT(UiGroupState::At(card).alpha, 0.0f) << "its wait was spent under the cover";
    Frames(17);
    EXPECT_TRUE(entrance->settled());
}

}  // namespace
