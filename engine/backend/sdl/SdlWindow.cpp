/*
 * Opens an SDL window with an OpenGL ES 3.0 context and hands its drawable size and density to
 * Screen. SDL's video subsystem must be running before Open. A non-null context is what counts as
 * open, and both handles are null again after Close. Open copies the vsync, dpi and fullscreen
 * options into fields, because RecreateContext, UpdateScreenSize and ToggleFullscreen need them
 * later.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstring>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture2D.h"

namespace engine {

SdlWindow::~SdlWindow() { Close(); }

bool SdlWindow::Open(const WindowOptions& options) {
    if (isOpen()) return true;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    // Attributes must be set before SDL_CreateWindow, which picks the window's pixel format from
    // them. The reset drops values left by an earlier Open, such as a depth size lowered to 16.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) {
        // Some drivers offer no 24-bit depth buffer; 16 bits is enough for one tower.
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    }
    if (!window) {
        Log::Error(std::string("SdlWindow: cannot create the window: ") + SDL_GetError());
        return false;
    }
    // Creating the context also makes it current on this thread, which the glGetString and swap
    // interval calls below rely on. On failure the window goes too, so a later Open starts from
    // nothing.
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("SdlWindow: cannot create an OpenGL ES 3.0 context: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        window = nullptr;
        return false;
    }
    isFullscreen = options.fullscreen;
    vsync = options.vsync;
    fixedDpi = options.dpi;
    if (!options.iconAsset.empty()) SetIcon(options.iconAsset);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("SdlWindow: ") + (version ? version : "unknown GL") + " on " +
              (renderer ? renderer : "unknown renderer") + " (" + SDL_GetCurrentVideoDriver() + ")");
    // A refused swap interval does not fail Open; the window works, but swaps do not wait for the
    // display.
    if (options.vsync && SDL_GL_SetSwapInterval(1) != 0)
        Log::Info(std::string("SdlWindow: vsync unavailable, frames are not paced by the display: ") + SDL_GetError());
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    UpdateScreenSize();
    return true;
}

// A missing or undecodable icon only leaves the window without one; Open still succeeds.
void SdlWindow::SetIcon(const std::string& iconAsset) {
    const FileRead png = Assets::Read(iconAsset);
    if (!png) {
        Log::Warning("SdlWindow: no window icon: " + iconAsset + " " + png.Error());
        return;
    }
    // Decoded as any image is, so its size is checked from the header first; a bad one says so in its own line.
    const std::shared_ptr<Texture2D> image = Texture2D::FromPng(png.Bytes(), iconAsset);
    if (!image) return;
    // The texture's rows run bottom up; a window icon's run top down.
    const int width = image->width();
    const int height = image->height();
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // Four bytes per RGBA pixel: a 64 by 64 icon has rows of 256 bytes, and output row 0 is copied
    // from source row 63.
    std::vector<std::uint8_t> pixels(row * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.data() + row * y, image->pixelData().data() + row * (height - 1 - y), row);
    // The surface borrows the vector's memory, so pixels must outlive it. SDL_SetWindowIcon keeps
    // its own copy, which is why both can go when this function returns.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, static_cast<int>(row),
                                                               SDL_PIXELFORMAT_RGBA32)) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

// The context is deleted before the window it draws to. Nulling both handles makes a second Close,
// such as the destructor's, do nothing.
void SdlWindow::Close() {
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

void SdlWindow::SwapBuffers() {
    if (window) SDL_GL_SwapWindow(window);
}

void SdlWindow::ToggleFullscreen() {
    if (!window) return;
    const bool want = !isFullscreen;
    // The flag changes only after SDL accepts the switch, so fullscreen() keeps telling the old
    // mode when it fails.
    if (SDL_SetWindowFullscreen(window, want ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("SdlWindow: cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    isFullscreen = want;
    UpdateScreenSize();
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    // Without a window both sizes come back as 0, never as whatever the caller passed in.
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

void SdlWindow::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
}

void SdlWindow::UpdateScreenSize() {
    if (!window) return;
    int w = 0, h = 0;
    DrawableSize(w, h);
    // A zero size is not passed on; Screen keeps the last usable one.
    if (w > 0 && h > 0) Screen::SetSize(w, h);
    // A fixed density wins, and the display is then not asked at all.
    if (fixedDpi > 0.0f) {
        Screen::SetDpi(fixedDpi);
        return;
    }
    float dpi = 0.0f;
    const int display = SDL_GetWindowDisplayIndex(window);
    // If the display cannot be found or reports no density, Screen keeps the dpi it already had.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0.0f) Screen::SetDpi(dpi);
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (!window || SDL_GetWindowDisplayMode(window, &mode) != 0) return 0;
    return mode.refresh_rate;
}

std::uint32_t SdlWindow::windowId() const { return window ? SDL_GetWindowID(window) : 0; }

bool SdlWindow::RecreateContext() {
    if (!window) return false;
    if (context) SDL_GL_DeleteContext(context);
    // The window itself stays, and the new context becomes current on the calling thread.
    context = SDL_GL_CreateContext(window);
    if (!context) {
        Log::Error(std::string("SdlWindow: cannot make a new OpenGL ES 3.0 context: ") + SDL_GetError());
        return false;
    }
    // The swap interval belongs to the current context, so the new one needs it set again.
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
    Log::Info("SdlWindow: the GL context was destroyed and made anew");
    return true;
}

// Current is judged per thread: this is false on a thread that does not hold the context, even
// while another does.
bool SdlWindow::ContextIsCurrent() const { return context && SDL_GL_GetCurrentContext() == context; }

// A context can be current on only one thread at a time, so the thread holding it must release it
// with false before another takes it with true.
bool SdlWindow::MakeCurrent(bool current) {
    if (!window || !context) return false;
    if (SDL_GL_MakeCurrent(window, current ? context : nullptr) == 0) return true;
    Log::Error(std::string("SdlWindow: cannot ") + (current ? "make the GL context current: " : "release the GL context: ") +
               SDL_GetError());
    return false;
}

}  // namespace engine
