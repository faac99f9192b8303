/*
 * Drains SDL's event queue each frame and sorts the events into input state, UI focus, window
 * size, and pause or background changes. Handle is the one way in: polled events, simulated
 * lifecycle events and simulated touches all pass through it. Positions go through ToScreen before
 * they reach Input or Touches. The mouse button, the pad's hold on play and the touches are
 * remembered between events, and losing focus clears them together.
 */
#include "engine/backend/sdl/SdlEventPump.h"

#include <SDL.h>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Keys without an entry become None, which Handle drops before they reach Input.
KeyCode ToKeyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F12: return KeyCode::F12;
        case SDLK_PAUSE: return KeyCode::Pause;
        default: return KeyCode::None;
    }
}

}  // namespace

// Both are kept, not owned, and must outlive the pump. The renderer may be null: background
// changes are then skipped and a simulated context loss is refused.
SdlEventPump::SdlEventPump(SdlWindow& window, GlRenderer* renderer) : window(window), renderer(renderer) {}

void SdlEventPump::OnPlatformEvents() {
    // Comes before the polling, so what the queue holds now counts towards the new frame.
    Input::BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
}

// Scales window points to drawable pixels, turns y to count from the bottom, then subtracts the
// view's corner. With an 800x600 window, a 1600x1200 drawable and the view at (100, 0), the point
// (400, 150) gives x = 400 * 2 - 100 = 700 and y = 1200 - 150 * 2 - 0 = 900. A window side of zero
// falls back to scale 1 instead of dividing by it.
void SdlEventPump::ToScreen(float windowX, float windowY, float& x, float& y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    window.WindowSize(ww, wh);
    window.DrawableSize(dw, dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / ww : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / wh : 1.0f;
    // The game works in its view's pixels; the window may be wider than the view.
    const ScreenRect view = Screen::view();
    x = windowX * sx - view.x;
    y = static_cast<float>(dh) - windowY * sy - view.y;
}

void SdlEventPump::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING: Application::Quit(); break;
        case SDL_APP_WILLENTERBACKGROUND:
            // Saved state is written (the pause) before the system may end the process.
            if (Runtime* runtime = Runtime::Current()) runtime->SetInBackground(true);
            Background(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            // The reverse of going into the background: the renderer is resumed and its context
            // checked before the Runtime goes on.
            Background(false);
            if (Runtime* runtime = Runtime::Current()) runtime->SetInBackground(false);
            break;
        case SDL_APP_LOWMEMORY:
            if (Runtime* runtime = Runtime::Current()) runtime->LowMemory();
            break;
        case SDL_WINDOWEVENT: HandleWindowEvent(event); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as touches; SDL's mouse copies of them would press twice.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (event.button.button == SDL_BUTTON_LEFT) {
                float x = 0, y = 0;
                ToScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y), x, y);
                // Kept because SetPointer wants the button state with each position, and the
                // motion case below takes it from here.
                mouseDown = down;
                Input::SetPointer(down, x, y);
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                Input::SetMouseButton(1, down);
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                Input::SetMouseButton(2, down);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            // Besides SDL's copies of touches, a real mouse is ignored here while a touch is
            // primary, so the two do not pull the pointer back and forth.
            if (event.motion.which == SDL_TOUCH_MOUSEID || touches.HasPrimary()) break;
            float x = 0, y = 0;
            ToScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y), x, y);
            Input::SetPointer(mouseDown, x, y);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            window.WindowSize(ww, wh);
            float x = 0, y = 0;
            // SDL gives finger positions as fractions of the window, so they become window points
            // first and can share ToScreen: 0.25 across an 800-point window is 200.
            ToScreen(event.tfinger.x * static_cast<float>(ww), event.tfinger.y * static_cast<float>(wh), x, y);
            const std::int64_t finger = event.tfinger.fingerId;
            if (event.type == SDL_FINGERDOWN)
                touches.Down(finger, x, y);
            else if (event.type == SDL_FINGERUP)
                touches.Up(finger, x, y);
            else
                touches.Move(finger, x, y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = event.type == SDL_KEYDOWN;
            // Auto-repeat stops here, so holding an arrow key moves the focus one step, not a
            // stream of them.
            if (down && event.key.repeat) break;
            const KeyCode key = ToKeyCode(event.key.keysym.sym);
            if (key == KeyCode::None) break;
            // The keys acted on here and below still go on to SetKey, so Input sees them as well.
            if (key == KeyCode::F11 && down) window.ToggleFullscreen();
            if (down && key == KeyCode::LeftArrow) MoveFocus(-1.0f, 0.0f);
            if (down && key == KeyCode::RightArrow) MoveFocus(1.0f, 0.0f);
            if (down && key == KeyCode::UpArrow) MoveFocus(0.0f, 1.0f);
            if (down && key == KeyCode::DownArrow) MoveFocus(0.0f, -1.0f);
            if (down && key == KeyCode::Return)
                if (EventSystem* ui = EventSystem::Current()) ui->Submit();
            Input::SetKey(key, down);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // An added event carries a device index, a removed one an instance id. Opening the pad
            // makes SDL send its button events; the handle is not stored, since removal finds it
            // again by its id. SDL counts opens, so this close does not take away a handle opened
            // elsewhere.
            if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                const char* name = SDL_GameControllerName(pad);
                Log::Info(std::string("SdlEventPump: game controller connected: ") + (name ? name : "unnamed"));
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(event.cdevice.which)) {
                SDL_GameControllerClose(pad);
                Log::Info("SdlEventPump: game controller disconnected");
            }
            // A held when the controller went stays held no longer.
            if (padHoldsPlay) HandleControllerButton(SDL_CONTROLLER_BUTTON_A, false);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            HandleControllerButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

// A is offered to the UI first. If Submit takes it, Space is not pressed and the later release
// does nothing; otherwise Space goes down and padHoldsPlay makes the release lift it. B and Start
// pass on both press and release, while the D-pad acts on the press alone.
void SdlEventPump::HandleControllerButton(int button, bool down) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            if (down) {
                EventSystem* ui = EventSystem::Current();
                padHoldsPlay = !(ui && ui->Submit());
                if (padHoldsPlay) Input::SetKey(KeyCode::Space, true);
            } else if (padHoldsPlay) {
                padHoldsPlay = false;
                Input::SetKey(KeyCode::Space, false);
            }
            break;
        case SDL_CONTROLLER_BUTTON_B: Input::SetKey(KeyCode::Back, down); break;
        case SDL_CONTROLLER_BUTTON_START: Input::SetKey(KeyCode::Pause, down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            if (down) MoveFocus(-1.0f, 0.0f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            if (down) MoveFocus(1.0f, 0.0f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            if (down) MoveFocus(0.0f, 1.0f);
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            if (down) MoveFocus(0.0f, -1.0f);
            break;
        default: break;
    }
}

// Directions have y pointing up, like the screen pixels: up is (0, 1). Without a current
// EventSystem nothing happens.
void SdlEventPump::MoveFocus(float x, float y) {
    if (EventSystem* ui = EventSystem::Current()) ui->MoveFocus({x, y});
}

void SdlEventPump::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: window.UpdateScreenSize(); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys and buttons released while away would otherwise stay held.
            Input::Reset();
            // Otherwise the next mouse motion would report the button as still pressed.
            mouseDown = false;
            padHoldsPlay = false;
            touches.Reset();
            Pause(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: Pause(false); break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            // Restoring the window undoes only the Background half; the pause is lifted when focus
            // is gained.
            Pause(true);
            Background(true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            Background(false);
            window.UpdateScreenSize();
            break;
        default: break;
    }
}

// Sends zeroed events with just the type set through Handle, in SDL's own order, so a simulated
// change runs the same code as a real one. The DIDENTERBACKGROUND and WILLENTERFOREGROUND events
// reach Handle's default case and change nothing.
bool SdlEventPump::Simulate(LifecycleEvent lifecycle) {
    SDL_Event event{};
    switch (lifecycle) {
        case LifecycleEvent::Background:
            event.type = SDL_APP_WILLENTERBACKGROUND;
            Handle(event);
            event.type = SDL_APP_DIDENTERBACKGROUND;
            Handle(event);
            return true;
        case LifecycleEvent::Foreground:
            event.type = SDL_APP_WILLENTERFOREGROUND;
            Handle(event);
            event.type = SDL_APP_DIDENTERFOREGROUND;
            Handle(event);
            return true;
        case LifecycleEvent::LowMemory:
            event.type = SDL_APP_LOWMEMORY;
            Handle(event);
            return true;
        case LifecycleEvent::ContextLost:
            // The order matters: the context is remade only once a renderer is known to exist and
            // to be suspended. The renderer is told of the loss only if the new context was made.
            if (!renderer || !renderer->suspended() || !window.RecreateContext()) return false;
            renderer->OnContextLost();
            return true;
    }
    return false;
}

// Undoes ToScreen so that Handle arrives back at the given point. With the sizes used there, (700,
// 900) becomes (800, 900) in the drawable and the finger fractions 800 / 1600 = 0.5 and 1 - 900 /
// 1200 = 0.25. Handle turns these into window point (400, 150) and then into (700, 900) again.
void SdlEventPump::SimulateTouch(TouchPhase phase, std::int64_t finger, float x, float y) {
    int dw = 0, dh = 0, ww = 0, wh = 0;
    window.DrawableSize(dw, dh);
    window.WindowSize(ww, wh);
    // Both sizes are divisors below; with no drawable area no event is sent.
    if (dw <= 0 || dh <= 0) return;
    // From the view's pixels to the window's, where SDL's events are.
    const ScreenRect view = Screen::view();
    x += view.x;
    y += view.y;
    SDL_Event event{};
    event.type = phase == TouchPhase::Down ? SDL_FINGERDOWN : phase == TouchPhase::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x / static_cast<float>(dw);
    event.tfinger.y = 1.0f - y / static_cast<float>(dh);
    event.tfinger.pressure = phase == TouchPhase::Up ? 0.0f : 1.0f;
    Handle(event);
    // The copy SDL makes of a touch for programs that read only the mouse, in window points.
    SDL_Event copy{};
    // For the same touch the copy lands on 800 * 800 / 1600 = 400 and (1200 - 900) * 600 / 1200 =
    // 150. Its SDL_TOUCH_MOUSEID mark is what makes Handle drop it.
    const int mx = static_cast<int>(x * static_cast<float>(ww) / static_cast<float>(dw));
    const int my = static_cast<int>((static_cast<float>(dh) - y) * static_cast<float>(wh) / static_cast<float>(dh));
    if (phase == TouchPhase::Move) {
        copy.type = SDL_MOUSEMOTION;
        copy.motion.which = SDL_TOUCH_MOUSEID;
        copy.motion.x = mx;
        copy.motion.y = my;
    } else {
        copy.type = phase == TouchPhase::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        copy.button.which = SDL_TOUCH_MOUSEID;
        copy.button.button = SDL_BUTTON_LEFT;
        copy.button.x = mx;
        copy.button.y = my;
    }
    Handle(copy);
}

// Several events can report the same change, such as minimised and then hidden, so a repeat of the
// current state returns early. The context is checked only after the suspension is lifted.
void SdlEventPump::Background(bool inBackground) {
    if (!renderer || renderer->suspended() == inBackground) return;
    renderer->SetSuspended(inBackground);
    if (!inBackground) renderer->CheckContext();
}

void SdlEventPump::Pause(bool paused) {
    if (Runtime* runtime = Runtime::Current()) runtime->SetApplicationPaused(paused);
}

}  // namespace engine
