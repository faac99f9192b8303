#pragma once

#include <cstdint>

#include "engine/core/FrameSystem.h"

union SDL_Event;

namespace engine {

class GlRenderer;
class SdlWindow;

// Phase 1 on the desktop and the phone: starts the frame's input and turns SDL's events into
// it. Mouse button 0 and the first touch are the primary pointer (screen pixels, origin bottom
// left); Space holds the pointer for play; Escape and the phone's back key mean back; F11
// toggles fullscreen. Losing focus or going to the background pauses the application, and in
// the background the renderer makes no GL calls. Register it before anything else that feeds
// input in phase 1 (the script runner), since it starts the frame's input.
class SdlEventPump : public FrameSystem {
public:
    SdlEventPump(SdlWindow& window, GlRenderer* renderer);

    void OnPlatformEvents() override;
    // One event, as the pump would handle it (tests push their own).
    void Handle(const SDL_Event& event);

private:
    void HandleWindowEvent(const SDL_Event& event);
    void Background(bool inBackground);
    void Pause(bool paused);
    void ToScreen(float windowX, float windowY, float& x, float& y) const;

    SdlWindow& window;
    GlRenderer* renderer;
    bool mouseDown = false;
    bool hasPrimaryFinger = false;
    std::int64_t primaryFinger = 0;
    int fingersDown = 0;
};

}  // namespace engine
