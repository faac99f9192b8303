/*
 * Feeds hand-made SDL events, simulated touches and lifecycle events to the event pump and reads
 * the outcome from Input, Screen, the runtime and the renderer. Input and Screen are static state
 * shared by all tests, so the fixture resets them around each one. Presses and releases are seen
 * as edges within a frame, which is why tests call Input::BeginFrame before the events they judge.
 * Most events go straight into Handle; only the plugged-in controller test goes through SDL's own
 * queue, by way of Runtime::Frame.
 */
#include "engine/backend/sdl/SdlEventPump.h"

#include <SDL2/SDL.h>  // the test target has no SDL include path of its own
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "support/EnvGuard.h"
#include "support/GlLeaksIgnored.h"

using namespace engine;
using testsupport::EnvGuard;
using testsupport::GlLeaksIgnored;

namespace {

// Events pushed straight into the pump of a hidden 540 x 960 window.
class SdlEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        // Without a context the tests are skipped, not failed. TearDown still runs after a skip,
        // so it must not touch the pump, which does not exist yet at that point.
        if (!platform.Init(options)) GTEST_SKIP() << "no OpenGL ES 3 context on the offscreen driver";
        // Made only after Init has succeeded, because it is given the platform's window and
        // renderer.
        pump.emplace(platform.window(), &platform.renderer());
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        platform.Shutdown();
        // One test resizes the window, and the size kept in Screen would otherwise reach the next
        // test.
        Screen::SetSize(540, 960);
    }

    // The coordinates are SDL's, in window pixels from the top left. A which of SDL_TOUCH_MOUSEID
    // marks the event as SDL's mouse copy of a touch.
    void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        pump->Handle(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        pump->Handle(e);
    }
    void Window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        pump->Handle(e);
    }
    // Positions are fractions of the window, 0 to 1 from the top left, as SDL reports them for
    // touches.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        pump->Handle(e);
    }

    // Members are destroyed in reverse order, so the pump goes before the platform and runtime it
    // works with, and the driver setting outlasts them both.
    GlLeaksIgnored leaks;
    EnvGuard driver{"SDL_VIDEODRIVER", "offscreen"};
    Runtime runtime;
    SdlPlatform platform;
    std::optional<SdlEventPump> pump;
};

TEST_F(SdlEventPumpTest, LeftMouseButtonIsThePrimaryPointerWithTheOriginBottomLeft) {
    Input::BeginFrame();
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::PointerHeld());
    // The y axis is turned over: 960 - 200 = 760.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100.0f, 760.0f));

    // SDL's mouse copy of a touch would press a second time.
    Input::BeginFrame();
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200, SDL_TOUCH_MOUSEID);
    // The copy's release was ignored, so the button is still down; the same release from the real
    // mouse then lets go.
    EXPECT_TRUE(Input::GetMouseButton(0));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 200);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlEventPumpTest, FirstTouchIsThePrimaryPointerAndASecondOneIsNot) {
    Input::BeginFrame();
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 0.25 x 540 = 135 across and 960 - 0.25 x 960 = 720 up.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(135.0f, 720.0f));
    Finger(SDL_FINGERDOWN, 8, 0.75f, 0.75f);
    EXPECT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(135.0f, 720.0f));
    // Lifting the second finger must leave the press of the first alone.
    Finger(SDL_FINGERUP, 8, 0.75f, 0.75f);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEventPumpTest, InAWindowWiderThanTheViewThePointerIsInTheViewsPixels) {
    SDL_SetWindowSize(platform.window().handle(), 960, 540);
    Window(SDL_WINDOWEVENT_SIZE_CHANGED);
    // The view keeps its narrow shape and is centred: (960 - 304) / 2 = 328 pixels lie free on
    // either side.
    ASSERT_EQ(Screen::view(), (ScreenRect{328.0f, 0.0f, 304.0f, 540.0f}));
    Input::BeginFrame();
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 428, 340);
    // The view's left edge is taken off and y turned over: 428 - 328 = 100 and 540 - 340 = 200.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100.0f, 200.0f));
    // Beside the view the pointer still presses, at a place no button of the view has.
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 340);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(-318.0f, 200.0f));
    Input::BeginFrame();
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
    // The fraction is of the whole window, not of the view: 0.5 x 960 - 328 = 152 and 540 - 0.25 x
    // 540 = 405.
    EXPECT_EQ(Input::mousePosition(), glm::vec2(152.0f, 405.0f));
}

TEST_F(SdlEventPumpTest, SimulatedTouchesCarrySdlsMouseCopiesAndOnlyTheFirstFingerPlays) {
    Input::BeginFrame();
    // Simulated touches take pixels from the bottom left, so unlike Finger's fractions they come
    // out in mousePosition unchanged.
    pump->SimulateTouch(TouchPhase::Down, 3, 100.0f, 800.0f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::PointerEventCount(), 1) << "the mouse copy pressed again";
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100.0f, 800.0f));

    // A second finger comes, moves and goes: the first keeps playing where it is.
    Input::BeginFrame();
    pump->SimulateTouch(TouchPhase::Down, 4, 400.0f, 100.0f);
    pump->SimulateTouch(TouchPhase::Move, 4, 420.0f, 120.0f);
    EXPECT_EQ(Input::touchCount(), 2);
    pump->SimulateTouch(TouchPhase::Up, 4, 420.0f, 120.0f);
    EXPECT_EQ(Input::PointerEventCount(), 0);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100.0f, 800.0f));

    pump->SimulateTouch(TouchPhase::Move, 3, 150.0f, 700.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(150.0f, 700.0f));
    pump->SimulateTouch(TouchPhase::Up, 3, 150.0f, 700.0f);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // The press was counted in an earlier frame and the move is not counted, so only the release
    // remains.
    EXPECT_EQ(Input::PointerEventCount(), 1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlEventPumpTest, TheBackgroundHoldsTheGameAndTheContextCanBeLostOnlyThere) {
    // Refused in the foreground, which is why Background must come first for the same call to
    // succeed below.
    EXPECT_FALSE(pump->Simulate(LifecycleEvent::ContextLost)) << "not while drawing";
    ASSERT_TRUE(pump->Simulate(LifecycleEvent::Background));
    EXPECT_TRUE(runtime.inBackground());
    EXPECT_TRUE(runtime.applicationPaused());
    EXPECT_TRUE(platform.renderer().suspended());
    EXPECT_TRUE(pump->Simulate(LifecycleEvent::ContextLost));
    EXPECT_FALSE(platform.renderer().initialised()) << "every GL object is forgotten";
    EXPECT_TRUE(platform.window().ContextIsCurrent());
    ASSERT_TRUE(pump->Simulate(LifecycleEvent::Foreground));
    EXPECT_FALSE(runtime.inBackground());
    EXPECT_FALSE(runtime.applicationPaused());
    EXPECT_FALSE(platform.renderer().suspended());
    // Foreground only lifts the suspension; whether the renderer is set up again is checked after
    // a frame has run.
    runtime.Frame(0.02);
    EXPECT_TRUE(platform.renderer().initialised()) << "rebuilt on the new context";
}

TEST_F(SdlEventPumpTest, KeysMapToPlayAndBack) {
    const struct {
        SDL_Keycode key;
        bool holdsPointer;
        bool meansBack;
    } cases[] = {
        {SDLK_SPACE, true, false},
        {SDLK_ESCAPE, false, true},
        {SDLK_AC_BACK, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Clears what the previous key left, so each case starts with nothing held.
        Input::Reset();
        Input::BeginFrame();
        Key(SDL_KEYDOWN, c.key);
        // Space holds the play button without counting as the pointer, so the two queries give
        // different answers for the same key.
        EXPECT_EQ(Input::GetMouseButton(0), c.holdsPointer);
        EXPECT_FALSE(Input::PointerHeld());  // never a UI press
        EXPECT_EQ(Input::GetKeyDown(KeyCode::Escape), c.meansBack);
        Key(SDL_KEYUP, c.key);
        EXPECT_FALSE(Input::GetMouseButton(0));
    }
}

TEST_F(SdlEventPumpTest, FocusPausesAndMinimisingStopsDrawing) {
    Input::BeginFrame();
    Key(SDL_KEYDOWN, SDLK_SPACE);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(runtime.applicationPaused());
    EXPECT_FALSE(Input::GetMouseButton(0));  // released while away
    // Losing focus pauses the game but leaves drawing on, as the window may still be visible.
    // Minimising, below, does both.
    EXPECT_FALSE(platform.renderer().suspended());
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(runtime.applicationPaused());

    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(runtime.applicationPaused());
    EXPECT_TRUE(platform.renderer().suspended());
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(platform.renderer().suspended());
    EXPECT_FALSE(runtime.applicationPaused());

    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    pump->Handle(e);
    EXPECT_TRUE(platform.renderer().suspended());
    e.type = SDL_APP_DIDENTERFOREGROUND;
    pump->Handle(e);
    EXPECT_FALSE(platform.renderer().suspended());
    // The context was not lost this time, so the renderer keeps its objects and needs no
    // rebuilding.
    EXPECT_TRUE(platform.renderer().initialised());
}

TEST_F(SdlEventPumpTest, QuitEndsTheLoop) {
    SDL_Event e{};
    e.type = SDL_QUIT;
    pump->Handle(e);
    // The pump only raises a request; ending the loop is left to whoever runs it.
    EXPECT_TRUE(runtime.quitRequested());
}

}  // namespace

TEST_F(SdlEventPumpTest, AControllersAHoldsForPlayBIsBackStartIsPauseAndUnpluggingLetsGo) {
    // Fills in just the type and button, so the mapping is tested with no controller open.
    auto pad = [&](Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = button;
        pump->Handle(e);
    };
    Input::BeginFrame();
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "with no UI in the way A drives the ball";
    EXPECT_FALSE(Input::PointerHeld()) << "as Space does, it is not the real pointer";
    Input::BeginFrame();
    pad(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));

    Input::BeginFrame();
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Pause));

    // Unplugged with A held: the ball stops driving.
    Input::BeginFrame();
    pad(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 4242;  // no controller of that instance is open: nothing to close
    pump->Handle(removed);
    // The press came from a bare event and the removed instance is unknown, so it is the removal
    // itself that releases play.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(SdlEventPumpTest, AControllerPluggedInWhilePlayingIsOpenedAndPlays) {
    // A hidden window never has the focus SDL waits for before it reports controller buttons.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The virtual pad needs this subsystem before it can be attached.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Ringfall test pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The pump opens it when SDL reports it attached, and its buttons then arrive as events.
    runtime.Frame(0.02);
    // SDL finds a controller by instance id only while it is open, so a result other than null
    // shows that the pump opened it. The index from attaching is a device index and must be turned
    // into an instance id first.
    SDL_GameController* opened = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(opened, nullptr) << "the pump did not open the plugged-in controller";
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(opened);

    // This only sets the pad's state. SDL turns it into a button event when it next updates its
    // joysticks, so a frame must run before Input shows it.
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
    runtime.Frame(0.02);
    EXPECT_TRUE(Input::GetMouseButton(0));
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
    runtime.Frame(0.02);
    EXPECT_FALSE(Input::GetMouseButton(0));
    SDL_JoystickDetachVirtual(index);
    runtime.Frame(0.02);
    EXPECT_EQ(SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(index)), nullptr);
    // The subsystem and the hint hold for the whole process, so both are put back for the tests
    // that follow.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, nullptr);
}
