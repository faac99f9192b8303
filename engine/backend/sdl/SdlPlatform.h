#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/WindowOptions.h"
#include "engine/core/FrameSystem.h"

namespace engine {

class GlRenderer;
class PlatformEvents;
class SdlWindow;

// The windowed backend as the application sees it: SDL's video, the window with its GL ES 3
// context, the event pump (phase 1) and the renderer (phase 8) registered on the current
// Runtime, and the swap at the end of the frame. Init after the Runtime exists and before any
// other system that feeds input; Shutdown before the Runtime goes.
class SdlPlatform : public FrameSystem {
public:
    SdlPlatform();
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False, with one error line, when there is no Runtime, no video driver or no GL ES 3 context.
    bool Init(const WindowOptions& options = {});
    // Unregisters, releases every GL object, closes the window and SDL's video. Safe to repeat.
    void Shutdown();
    bool initialised() const;

    // Shows the drawn frame (skipped while the application is in the background), then waits
    // out the rest of the display's refresh where the display itself does not.
    void Present();
    // Phase 9: Present(), when the options ask for it.
    void OnFrameEnd() override;

    // Writes the current framebuffer now (after drawing, before Present).
    bool SaveScreenshot(const std::string& pngPath);
    // Writes the next frame right after it is drawn (what a script's screenshot asks for).
    void RequestScreenshot(const std::string& pngPath);

    GlRenderer& renderer();
    SdlWindow& window();
    // The event pump, for scripted life-cycle events and touches.
    PlatformEvents& events();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
