/*
 * Supplies the memory of coroutine frames and the step that suspends them. Each co_await passes
 * through an await_transform overload, which records in the promise what is waited for and then
 * suspends, returning control to whoever resumed the routine. The record is all a scheduler has to
 * decide when to resume it.
 */
#include "engine/core/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Free lists of coroutine frames in 64-byte size classes; larger frames use the heap.
// Routines run on the main thread only, so no locking.
constexpr std::size_t CLASS_BYTES = 64;
// Classes 1 to 31 are pooled, so the largest pooled frame is 31 * 64 = 1984 bytes.
constexpr std::size_t CLASS_COUNT = 32;

// The link lies inside the free block itself, so the lists need no memory of their own.
struct FreeNode {
    FreeNode* next;
};

std::array<FreeNode*, CLASS_COUNT>& FreeLists() {
    static std::array<FreeNode*, CLASS_COUNT> lists{};
    return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + CLASS_BYTES - 1) / CLASS_BYTES; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= CLASS_COUNT) return ::operator new(size);
    FreeNode*& head = FreeLists()[c];
    if (head) {
        FreeNode* node = head;
        head = node->next;
        return node;
    }
    // Allocates the full class size, so any later frame of that class fits: 130 bytes fall in
    // class 3 and get 192.
    return ::operator new(c* CLASS_BYTES);
}

// The size must be the one given to operator new, as it alone tells a pooled block from a heap
// one. Pooled blocks stay on their list for reuse.
void Routine::promise_type::operator delete(void* ptr, std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= CLASS_COUNT) {
        ::operator delete(ptr);
        return;
    }
    auto* node = static_cast<FreeNode*>(ptr);
    node->next = FreeLists()[c];
    FreeLists()[c] = node;
}

void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the exception being handled to learn its type. Returning normally afterwards
        // takes the coroutine to its final suspend, so it counts as finished.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A timed routine stopped on an exception: ") + e.what());
    } catch (...) {
        Log::Error("A timed routine stopped on an unknown exception");
    }
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
    // Clearing the whole record first drops any condition, operation or child left from the
    // previous wait.
    wait = {};
    wait.kind = RoutineWaitKind::GameSeconds;
    wait.timer.durationSec = w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = RoutineWaitKind::RealSeconds;
    wait.timer.durationSec = w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = {};
    wait.kind = RoutineWaitKind::NextFrame;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = RoutineWaitKind::Until;
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = {};
    wait.kind = RoutineWaitKind::While;
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    wait = {};
    wait.kind = RoutineWaitKind::Operation;
    wait.operation = std::move(op);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(RoutineHandle other) {
    wait = {};
    wait.kind = RoutineWaitKind::Child;
    wait.childId = other.id;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(Routine&& child) {
    wait = {};
    wait.kind = RoutineWaitKind::Child;
    // Release empties the child, so its destructor leaves the frame alone; whoever takes this
    // handle must see to the frame from then on.
    wait.childToStart = child.Release();
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        // The frame held until now has no other owner, so it is destroyed before the handle is
        // replaced.
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // Reached with a handle only if the routine was never released or moved from.
    if (handle) handle.destroy();
}

}  // namespace engine
