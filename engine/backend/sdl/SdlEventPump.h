#pragma once

#include <cstdint>

#include "engine/core/FrameSystem.h"
#include "engine/core/PlatformEvents.h"
#include "engine/input/Touches.h"

union SDL_Event;

namespace engine {

class GlRenderer;
class SdlWindow;

// Phase 1 on the desktop and the phone: starts the frame's input and turns SDL's events into
// it. Mouse button 0 and the first touch are the primary pointer (screen pixels, origin bottom
// left; SDL's mouse copies of touches are ignored); Space holds the pointer for play; Escape and
// the phone's back key mean back; F11 toggles fullscreen. Losing focus pauses the application;
// the phone's background also holds the Runtime, and there (and while minimised) the renderer
// makes no GL calls. Register it before anything else that feeds input in phase 1 (the script
// runner), since it starts the frame's input.
// Game controllers (SDL's game-controller API, plugged in or out at any time): A holds for play
// like Space, or taps the focused control when a panel is in the way (EventSystem::Submit); B
// is back; Start is the Pause key; the D-pad moves the focus, as the arrow keys do (Return
// taps it).
class SdlEventPump : public FrameSystem, public PlatformEvents {
public:
    SdlEventPump(SdlWindow& window, GlRenderer* renderer);

    void OnPlatformEvents() override;
    // One event, as the pump would handle it (tests push their own).
    void Handle(const SDL_Event& event);

    // The events SDL sends for these, handled now; a lost context is destroyed and made anew
    // on the window (only while in the background, where no GL call is made).
    bool Simulate(LifecycleEvent event) override;
    // A finger event with SDL's mouse copy after it, as a touch screen sends them.
    void SimulateTouch(TouchPhase phase, std::int64_t finger, float x, float y) override;

private:
    void HandleWindowEvent(const SDL_Event& event);
    void Background(bool inBackground);
    void Pause(bool paused);
    void ToScreen(float windowX, float windowY, float& x, float& y) const;
    void HandleControllerButton(int button, bool down);
    // A direction key or D-pad press moves the UI's focus; Return or A taps it.
    static void MoveFocus(float x, float y);

    SdlWindow& window;
    GlRenderer* renderer;
    bool mouseDown = false;
    bool padHoldsPlay = false;  // A went down with no UI in the way and holds like Space
    Touches touches;
};

}  // namespace engine
