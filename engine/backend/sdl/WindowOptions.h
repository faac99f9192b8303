#pragma once

#include <string>

namespace engine {

// How the desktop window starts. Sizes are in window points; on high-DPI screens the
// drawable has more pixels, and Screen reports those.
struct WindowOptions {
    std::string title = "Ringfall";
    // A PNG among the assets for the title bar and task switcher; empty: the desktop's default.
    std::string iconAsset;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    // The density the game sees; 0: the display's own.
    float dpi = 0.0f;
    // With vsync asked for: where the display gives none (Xvfb, offscreen, a hidden window),
    // frames are kept to its refresh with SDL's timer. Off for runs on fixed time steps.
    bool paceFrames = true;
    // Tests and screenshot runs keep the window off the desktop.
    bool hidden = false;
    // Swap at the end of every frame (OnFrameEnd); off, the caller calls Present() itself.
    bool presentAtFrameEnd = true;
};

}  // namespace engine
