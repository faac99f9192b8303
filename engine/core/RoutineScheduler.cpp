/*
 * Drives coroutine frames from wait to wait and destroys them when they end or are stopped. Start
 * and Resume both go through Step, which resumes one entry and runs a directly awaited child as an
 * entry of its own, linked by parentId. Stopped or finished entries are only marked dead; Compact
 * erases them after Resume's pass. BeginFrame has to set the frame number before Resume, which
 * skips waits begun in that same frame.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/AsyncOperation.h"
#include "engine/core/Log.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries)
        if (!e.dead && e.handle) e.handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    Entry entry;
    entry.id = ++nextId;
    entry.owner = owner;
    entry.handle = handle;
    entry.suspendFrame = currentFrame;
    entries.push_back(entry);
    const std::uint64_t id = entry.id;
    Step(id);
    // A routine that ended or was stopped within its first step yields an empty handle.
    if (!IsRunning({id})) return {};
    return {id};
}

RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) {
    for (Entry& e : entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::Find(std::uint64_t id) const {
    for (const Entry& e : entries)
        if (e.id == id && !e.dead) return &e;
    return nullptr;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = Find(handle.id);
    // A routine that stopped itself mid-step still has a live entry but already counts as not
    // running.
    return e && !e->stopRequested;
}

int RoutineScheduler::RunningCount() const {
    int n = 0;
    for (const Entry& e : entries) n += (!e.dead && !e.stopRequested) ? 1 : 0;
    return n;
}

void RoutineScheduler::Kill(Entry& entry) {
    if (entry.dead) return;
    const std::uint64_t id = entry.id;
    if (entry.running) {
        // A routine that stops itself (or its owner) finishes its current step first.
        entry.stopRequested = true;
    } else {
        // Marked dead and detached before destroy, so a destructor in the frame that calls Stop
        // cannot destroy it twice.
        entry.dead = true;
        Routine::Handle h = entry.handle;
        entry.handle = {};
        if (h) h.destroy();
    }
    // Routines it was waiting on go with it. Index loop: entries does not grow here.
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].parentId == id && !entries[i].dead) Kill(entries[i]);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (Entry* e = Find(handle.id)) Kill(*e);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].owner == owner && !entries[i].dead) Kill(entries[i]);
}

void RoutineScheduler::Step(std::uint64_t id) {
    const long long frame = currentFrame;
    for (;;) {
        Entry* e = Find(id);
        if (!e || e->stopRequested) return;
        Routine::Handle h = e->handle;
        e->running = true;
        ++resumeDepth;
        h.resume();
        --resumeDepth;
        e = Find(id);  // the routine may have started others and moved the list
        if (!e) return;
        e->running = false;
        // running is already false here, so Kill destroys the frame instead of only requesting a
        // stop.
        if (e->stopRequested || h.done()) {
            e->stopRequested = false;
            Kill(*e);
            return;
        }
        e->suspendFrame = frame;
        RoutineWait& wait = h.promise().wait;
        if (wait.kind != RoutineWaitKind::Child || !wait.childToStart) return;

        // A routine awaited directly runs at once, as a call would; when it finishes
        // without waiting, the caller goes straight on.
        Entry child;
        child.id = ++nextId;
        child.parentId = id;
        child.owner = e->owner;
        child.handle = Routine::Handle::from_address(wait.childToStart.address());
        child.suspendFrame = frame;
        wait.childToStart = {};
        wait.childId = child.id;
        // This may reallocate and leave e dangling; wait stays valid because it lives in the
        // coroutine frame.
        entries.push_back(child);
        const std::uint64_t childId = child.id;
        Step(childId);
        // A child still found is waiting, so the parent stays suspended. Otherwise the loop
        // resumes the parent, unless it was killed meanwhile.
        if (Find(childId)) return;
    }
}

// Advances the timers as it tests them, so call it at most once per entry per frame. A directly
// awaited child sits after its parent in entries, so when it ends during Resume the parent goes on
// a frame later.
bool RoutineScheduler::WaitOver(Entry& entry) {
    RoutineWait& wait = entry.handle.promise().wait;
    switch (wait.kind) {
        case RoutineWaitKind::None:
        case RoutineWaitKind::NextFrame: return true;
        case RoutineWaitKind::GameSeconds: return wait.timer.Advance(Time::deltaTime());
        case RoutineWaitKind::RealSeconds: return wait.timer.Advance(Time::unscaledDeltaTime());
        case RoutineWaitKind::Until: return !wait.condition || wait.condition();
        case RoutineWaitKind::While: return !wait.condition || !wait.condition();
        case RoutineWaitKind::Operation: return !wait.operation || wait.operation->isDone();
        case RoutineWaitKind::Child: return !Find(wait.childId);
    }
    return true;
}

void RoutineScheduler::BeginFrame(long long frame) { currentFrame = frame; }

void RoutineScheduler::Resume() {
    const long long frame = currentFrame;
    const size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (i >= entries.size()) break;
        Entry& e = entries[i];
        // A routine suspended in frame 7 is passed over while currentFrame is 7 and first tested
        // in frame 8.
        if (e.dead || e.running || e.stopRequested || e.suspendFrame >= frame) continue;
        // Copied because a wait condition may start a routine and move the entries.
        const std::uint64_t id = e.id;
        if (!WaitOver(e)) continue;
        Step(id);
    }
    Compact();
}

// Does nothing while a routine is being resumed, as loops further up the stack may hold indexes
// into entries.
void RoutineScheduler::Compact() {
    if (resumeDepth == 0) std::erase_if(entries, [](const Entry& e) { return e.dead; });
}

}  // namespace engine
