#pragma once

#include <cstdint>
#include <string>

#include "engine/backend/sdl/WindowOptions.h"

struct SDL_Window;

namespace engine {

// The SDL window and its OpenGL ES 3.0 context (EGL under SDL_VIDEODRIVER=offscreen, GLX or
// EGL under X). Keeps Screen's size in drawable pixels.
class SdlWindow {
public:
    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Needs SDL's video subsystem. False, with one error line, when no window or context comes up.
    bool Open(const WindowOptions& options);
    void Close();
    bool isOpen() const { return context != nullptr; }

    void SwapBuffers();
    void ToggleFullscreen();
    bool fullscreen() const { return isFullscreen; }

    // Pixels of the drawable, and window points (they differ on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Hands the drawable size to Screen.
    void UpdateScreenSize();

    // The refresh rate of the window's display in Hz, 0 when the display does not say.
    int refreshRate() const;
    std::uint32_t windowId() const;
    SDL_Window* handle() const { return window; }
    // True while the context is still the one this window made.
    bool ContextIsCurrent() const;
    // Makes the context current on the calling thread, or releases it there; false when SDL
    // could not.
    bool MakeCurrent(bool current);
    // Destroys the GL context and makes a new one, as a phone may while the game is in the
    // background: every GL object of the old one is gone. False, with an error line, when no new
    // context comes up (the window then has none).
    bool RecreateContext();

private:
    void SetIcon(const std::string& iconAsset);

    SDL_Window* window = nullptr;
    void* context = nullptr;
    bool isFullscreen = false;
    bool vsync = true;
    float fixedDpi = 0.0f;  // a device profile's density, kept over the display's
};

}  // namespace engine
