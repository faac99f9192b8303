#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

// Work that worker threads hand back to the main thread. It runs in phase 1 of the next
// frame of the runtime the queue is attached to, in the order it was posted.
class MainThreadQueue : public FrameSystem {
public:
    // Main thread: makes sure the current runtime drains the queue (cheap to call again).
    static void Attach();
    // Any thread.
    static void Post(std::function<void()> work);
    // Main thread: drops pending work, e.g. between two runtimes in tests.
    static void Clear();
    static int PendingCount();

    // Runs everything posted before this call; work posted meanwhile waits for the next frame.
    void OnPlatformEvents() override;

private:
    static MainThreadQueue& Instance();

    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;
};

}  // namespace engine
