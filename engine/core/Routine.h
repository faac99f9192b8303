#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Time.h"

namespace engine {

class AsyncOperation;

// What a routine can wait for: `co_await WaitForSeconds{0.05f};`
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};
struct WaitWhile {
    std::function<bool()> condition;
};

// Names a running routine so its owner can stop it; empty when none was started.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWaitKind { None, GameSeconds, RealSeconds, NextFrame, Until, While, Operation, Child };

struct RoutineWait {
    RoutineWaitKind kind = RoutineWaitKind::None;
    ElapsedTimer timer;
    std::function<bool()> condition;
    std::shared_ptr<AsyncOperation> operation;
    std::coroutine_handle<> childToStart;  // a routine awaited directly, not yet registered
    std::uint64_t childId = 0;             // a routine being waited on
};

// A timed routine: a C++20 coroutine owned by the Behaviour that started it.
// `Routine Descend() { ...; co_await WaitForSeconds{0.1f}; ... }`
class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Suspended at birth; StartCoroutine resumes it at once up to its first wait.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Kept after the end so the scheduler sees it finished and frees it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(WaitWhile w);
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op);
        std::suspend_always await_transform(RoutineHandle other);
        std::suspend_always await_transform(Routine&& child);

        // Frames come from a small free list, so starting routines in play allocates nothing
        // once the list is warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* ptr, std::size_t size);
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

}  // namespace engine
