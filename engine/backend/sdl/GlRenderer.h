#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

// Draws the frame with OpenGL ES 3 in phase 8: the main camera's background, every enabled
// mesh renderer it sees (opaque ones sorted by material and mesh, each run of one mesh and
// material in one instanced draw; transparent ones back to front), particles as billboards and
// trails as ribbons, then the UI draw list on top. GPU copies of meshes and textures are cached
// by generation; after warm-up a frame allocates nothing. Needs a current GL ES 3 context from
// Init to Shutdown.
class GlRenderer : public FrameSystem {
public:
    struct FrameStats {
        int meshDraws = 0;    // mesh renderers drawn
        int meshBatches = 0;  // instanced draw calls they took
        int culled = 0;
        int particleQuads = 0;
        int trailSegments = 0;
        int uiBatches = 0;
    };

    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shaders and fixed buffers.
    bool Init();
    // Deletes every GL object it made; the context must still be current.
    void Shutdown();
    bool initialised() const;
    // Every state and kind of texture the frame uses has been drawn once (see the warm-up).
    bool warmedUp() const;

    // How the context moves between threads (see GlContextLoan). With one, what the first
    // scene draws is built by a worker whenever this thread has other work before its next GL
    // call (the game's start, the first scene's load, the next frame's update); without one,
    // by the frames that first draw it.
    void SetContextSwitch(std::function<bool(bool current)> contextSwitch);
    // This thread makes no GL call before the next call here that does (after the start, after
    // a swap): the context goes to the warm-up while it has steps for the first scene left.
    void LendIdleContext();
    // The context is current on this thread again (after the lent warm-up's draw in progress).
    // Before the swap; every other call that makes GL calls does this itself.
    void ReclaimContext();
    // False when the last frame drew nothing, to be left unpresented: a frame with nothing to
    // show (no camera, no UI) while the warm-up has the context, as the first one is.
    bool drewFrame() const;
    // Phase 8: draws the frame, unless suspended.
    void OnRender() override;
    // Frees the GPU copies of meshes, textures and glyph pages; they upload again when next
    // drawn (in the background, at the first frame back).
    void OnLowMemory() override;
    // Draws now into the current framebuffer at the screen's size.
    void Render();

    // While suspended (the application is in the background) no GL call is made.
    void SetSuspended(bool value);
    bool suspended() const;
    // The context was lost (or may have been): forget every handle; all is rebuilt next frame.
    void OnContextLost();
    // Back in the foreground: rebuilds the GL objects if the context did not survive.
    void CheckContext();

    // Reads the current framebuffer (call before the swap) and writes it as PNG.
    bool SaveScreenshot(const std::string& pngPath);
    // Saves the next drawn frame, right after drawing it.
    void RequestScreenshot(const std::string& pngPath);
    // RGBA8 rows bottom first; false when the rectangle lies outside the screen.
    bool ReadPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);

    const FrameStats& lastFrame() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
