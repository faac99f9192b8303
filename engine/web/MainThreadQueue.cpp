/*
 * Passes closures from worker threads to the main thread through one process-wide queue. Posting
 * appends under the mutex; the frame swaps the filled vector out and runs it unlocked, so work may
 * itself post without deadlocking.
 */
#include "engine/web/MainThreadQueue.h"

#include "engine/core/Runtime.h"

namespace engine {

MainThreadQueue& MainThreadQueue::Instance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::Attach() {
    if (Runtime* runtime = Runtime::Current()) runtime->AddSystem(&Instance(), SystemOrder::WebQueue);
}

void MainThreadQueue::Post(std::function<void()> work) {
    MainThreadQueue& q = Instance();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(work));
}

void MainThreadQueue::Clear() {
    MainThreadQueue& q = Instance();
    // Declared outside the locked block so that the closures, and whatever they own, are destroyed
    // after the mutex is released.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.pending);
    }
}

int MainThreadQueue::PendingCount() {
    MainThreadQueue& q = Instance();
    std::lock_guard lock(q.mutex);
    return static_cast<int>(q.pending.size());
}

void MainThreadQueue::OnPlatformEvents() {
    {
        std::lock_guard lock(mutex);
        running.swap(pending);
    }
    // Work may post more work; that lands in `pending` and runs next frame.
    for (size_t i = 0; i < running.size(); ++i) running[i]();
    running.clear();
}

}  // namespace engine
