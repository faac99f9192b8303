#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace engine {

// Lends a GL context to one worker thread for a stretch in which the thread that owns it makes
// no GL call: the context is released here, made current on the worker, and the worker runs
// its steps until none is left or it is asked back. Reclaim waits for the step in progress and
// makes the context current here again. A context is current on one thread at a time, so
// while it is out this thread must not touch GL.
class GlContextLoan {
public:
    // Makes the context current on the calling thread (true) or releases it there (false);
    // false when that failed.
    using Switch = std::function<bool(bool current)>;
    // One unit of GL work; false when it was the last.
    using Step = std::function<bool()>;

    GlContextLoan() = default;
    ~GlContextLoan();
    GlContextLoan(const GlContextLoan&) = delete;
    GlContextLoan& operator=(const GlContextLoan&) = delete;

    void SetSwitch(Switch contextSwitch);
    bool canLend() const { return static_cast<bool>(contextSwitch); }
    // False, with the context still here, when there is no switch or it could not let go.
    bool Lend(Step step);
    // Back on this thread; at once when nothing is lent. False when the context could not be
    // made current here again.
    bool Reclaim();
    bool lent() const { return worker.joinable(); }
    // When no more lending is to come: the memory the workers freed goes back to the system
    // (about a millisecond, once; nothing while lent or when no worker ran).
    void ReturnWorkersMemory();

private:
    Switch contextSwitch;
    std::thread worker;
    std::atomic<bool> stop{false};
    bool workersRan = false;
};

}  // namespace engine
