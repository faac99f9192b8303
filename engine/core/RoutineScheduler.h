#pragma once

#include <coroutine>
#include <cstdint>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Behaviour;

// Runs timed routines for the Runtime. Each routine belongs to one Behaviour; stopping
// it (or its owner's deactivation or deletion) destroys its frame before its next step.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Behaviour* owner);
    bool IsRunning(RoutineHandle handle) const;
    int RunningCount() const;

    // Waits begun in a frame count from the next one.
    void BeginFrame(long long frame);
    // Frame phase: resume every routine whose wait is over.
    void Resume();

private:
    struct Entry {
        std::uint64_t id = 0;
        std::uint64_t parentId = 0;
        Behaviour* owner = nullptr;
        Routine::Handle handle;
        long long suspendFrame = 0;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };

    Entry* Find(std::uint64_t id);
    const Entry* Find(std::uint64_t id) const;
    // Resumes until the routine waits on something that is not over yet, or ends.
    void Step(std::uint64_t id);
    bool WaitOver(Entry& entry);
    void Kill(Entry& entry);
    void Compact();

    std::vector<Entry> entries;
    std::uint64_t nextId = 0;
    int resumeDepth = 0;
    long long currentFrame = 0;
};

}  // namespace engine
