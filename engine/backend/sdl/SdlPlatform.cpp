#include "engine/backend/sdl/SdlPlatform.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/SdlEventPump.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Application.h"
#include "engine/core/Clipboard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

bool ProgramOnPath(const std::string& name) {
    std::string dirs = "/usr/bin";
    if (const char* path = std::getenv("PATH")) dirs += std::string(":") + path;
    std::istringstream list(dirs);
    for (std::string dir; std::getline(list, dir, ':');) {
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// SDL's video start asks libdbus for the session bus. Named nowhere (environment, runtime
// folder), libdbus 1.14 runs dbus-launch on the X display; where that is not installed it fails
// and leaks the 1 KiB it read the error text into, out of reach of any shutdown call. When no
// bus could answer, the environment says so and the connection fails at once. Before any thread.
void SkipHopelessBusAutolaunch() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;  // libdbus only autolaunches on an X display
    if (const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR"); runtimeDir && *runtimeDir) {
        std::error_code ec;
        if (std::filesystem::is_socket(std::filesystem::path(runtimeDir) / "bus", ec)) return;
    }
    if (ProgramOnPath("dbus-launch")) return;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
}

}  // namespace

struct SdlPlatform::Impl {
    WindowOptions options;
    SdlWindow window;
    GlRenderer renderer;
    SdlEventPump pump{window, &renderer};
    std::optional<FramePacer> pacer;
    Runtime* runtime = nullptr;
    bool videoStarted = false;
    bool controllersStarted = false;
    bool ready = false;
};

SdlPlatform::SdlPlatform() : impl(std::make_unique<Impl>()) {}

SdlPlatform::~SdlPlatform() { Shutdown(); }

bool SdlPlatform::Init(const WindowOptions& options) {
    if (impl->ready) return true;
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("SdlPlatform: Init needs a Runtime");
        return false;
    }
    impl->options = options;
    SkipHopelessBusAutolaunch();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SdlPlatform: cannot start SDL video: ") + SDL_GetError());
        return false;
    }
    impl->videoStarted = true;
    if (!impl->window.Open(options) || !impl->renderer.Init()) {
        impl->renderer.Shutdown();
        impl->window.Close();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        impl->videoStarted = false;
        return false;
    }
    if (options.vsync && options.paceFrames) {
        const int hz = impl->window.refreshRate();
        impl->pacer.emplace(hz);
        Log::Info("SdlPlatform: where the display does not wait for its refresh, frames are paced to " +
                  std::to_string(hz > 0 ? hz : 60) + " Hz" + (hz > 0 ? "" : " (refresh unknown)"));
    }
    impl->runtime = runtime;
    runtime->AddSystem(&impl->pump, SystemOrder::PlatformInput);
    // The renderer's warm-up may borrow the context on a worker (see GlContextLoan).
    impl->renderer.SetContextSwitch([&window = impl->window](bool current) { return window.MakeCurrent(current); });
    // Controllers attached now and later arrive as device-added events for the pump.
    impl->controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl->controllersStarted) Log::Info(std::string("SdlPlatform: no game controller support: ") + SDL_GetError());
    runtime->AddSystem(&impl->renderer, SystemOrder::Renderer);
    runtime->AddSystem(this, SystemOrder::Platform);
    Application::SetUrlOpener([](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    Clipboard::SetBackend([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; },
                          [] {
                              char* text = SDL_GetClipboardText();
                              std::string copy = text ? text : "";
                              SDL_free(text);
                              return copy;
                          });
    impl->ready = true;
    // Until the first frame the game starts its sound and services: the warm-up can begin.
    impl->renderer.LendIdleContext();
    return true;
}

void SdlPlatform::Shutdown() {
    if (!impl->ready && !impl->videoStarted) return;
    if (impl->runtime) {
        impl->runtime->RemoveSystem(this);
        impl->runtime->RemoveSystem(&impl->renderer);
        impl->runtime->RemoveSystem(&impl->pump);
        impl->runtime = nullptr;
    }
    if (impl->ready) {
        Application::SetUrlOpener(nullptr);
        Clipboard::SetBackend(nullptr, nullptr);
    }
    impl->renderer.Shutdown();
    impl->window.Close();
    if (impl->controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    impl->controllersStarted = false;
    if (impl->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    impl->videoStarted = false;
    impl->ready = false;
}

bool SdlPlatform::initialised() const { return impl->ready; }

void SdlPlatform::Present() {
    if (!impl->ready) return;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double swapSec = 0.0;
    // A frame that drew nothing keeps the window as it was, and the warm-up its context.
    if (!impl->renderer.suspended() && impl->renderer.drewFrame()) {
        impl->renderer.ReclaimContext();
        const Uint64 before = SDL_GetPerformanceCounter();
        impl->window.SwapBuffers();
        swapSec = static_cast<double>(SDL_GetPerformanceCounter() - before) / frequency;
        impl->renderer.LendIdleContext();
    }
    if (!impl->pacer) return;
    // In the background nothing is swapped, and the pacer keeps the idle loop to the refresh too.
    const double now = static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
    const double wait = impl->pacer->AfterPresent(now, swapSec);
    if (wait >= 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
}

void SdlPlatform::OnFrameEnd() {
    if (impl->options.presentAtFrameEnd) Present();
}

bool SdlPlatform::SaveScreenshot(const std::string& pngPath) {
    if (!impl->ready) {
        Log::Error("SdlPlatform: no window for screenshot " + pngPath);
        return false;
    }
    return impl->renderer.SaveScreenshot(pngPath);
}

void SdlPlatform::RequestScreenshot(const std::string& pngPath) { impl->renderer.RequestScreenshot(pngPath); }

GlRenderer& SdlPlatform::renderer() { return impl->renderer; }
SdlWindow& SdlPlatform::window() { return impl->window; }
PlatformEvents& SdlPlatform::events() { return impl->pump; }

}  // namespace engine
