/*
 * Keeps tweens in reusable slots, steps them once per frame and runs their completions. Starting
 * one binds to the current Runtime, takes a free slot and returns a handle of slot index and
 * generation. A slot goes from Free to Running to Ended and back to Free. Setters and completions
 * may call back into the manager, so ending a tween only marks its slot; busyDepth counts the
 * walks and completing kills in progress, and ReleaseEnded clears slots only when it is 0.
 */
#include "tween/TweenManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "tween/TweenRunner.h"

using namespace engine;

namespace tween {

// The runner is tested as well as the pointer, since a matching address alone does not prove it is
// the same Runtime.
bool TweenManager::BoundHere() const { return boundRuntime && boundRuntime == Runtime::Current() && runner; }

bool TweenManager::Bind() {
    if (BoundHere()) return true;
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("Tweens: no engine runtime to run tweens on");
        return false;
    }
    // The runner lives in the persistent scene of the Runtime we run in, so it going away
    // means that Runtime was torn down (a new one may sit at the same address): whatever
    // was left belongs to objects that no longer exist.
    if (boundRuntime) DropAll();
    boundRuntime = runtime;
    runtime->AddSystem(this, engine::SystemOrder::Tweens);
    GameObject* object = GameObject::Create("TweenRunner");
    runner = Ref<TweenRunner>(object->AddComponent<TweenRunner>());
    SceneManager::DontDestroyOnLoad(object);
    return true;
}

Behaviour* TweenManager::RoutineRunner() {
    if (!Bind()) return nullptr;
    return runner.Get();
}

void TweenManager::DropAll() {
    for (Slot& slot : slots)
        if (slot.state == SlotState::Running) End(slot);
    if (busyDepth == 0) ReleaseEnded();
}

Tween* TweenManager::Acquire(TweenHandle& handle) {
    if (!Bind()) return nullptr;
    // Takes the lowest free slot. Ended slots are passed over, as their callables may still be
    // running.
    size_t index = 0;
    while (index < slots.size() && slots[index].state != SlotState::Free) ++index;
    if (index == slots.size()) {
        // Growing may move the Slot records, but each Tween stays at its own heap address, so
        // pointers to it remain valid.
        slots.emplace_back();
        slots.back().tween = std::make_unique<Tween>();
    }
    Slot& slot = slots[index];
    slot.state = SlotState::Running;
    slot.paused = false;
    slot.createdFrame = Time::frameCount();
    handle = TweenHandle{static_cast<std::uint32_t>(index), slot.generation};
    return slot.tween.get();
}

TweenHandle TweenManager::StartTransform(TweenKind kind, Transform* target, const glm::vec3& to, std::uint8_t axes,
                                         float durationSec, Ease ease) {
    if (!target) {
        Log::Warning("Tweens: a move, turn or scale was asked for with no target; nothing started");
        return {};
    }
    TweenHandle handle;
    // When Acquire fails, the handle stays empty and is returned that way.
    if (Tween* t = Acquire(handle)) t->SetUpTransform(kind, target, to, axes, durationSec, ease);
    return handle;
}

TweenHandle TweenManager::StartNumber(float from, float to, float durationSec, Tween::FloatSetter setter, Ease ease,
                                      Object* owner) {
    TweenHandle handle;
    if (Tween* t = Acquire(handle)) {
        t->SetUpNumber(from, to, durationSec, std::move(setter), ease);
        // Must follow the setup call, which clears the owner.
        t->SetOwner(owner);
    }
    return handle;
}

TweenHandle TweenManager::StartColor(const Color& from, const Color& to, float durationSec, Tween::ColorSetter setter,
                                     Ease ease, Object* owner) {
    TweenHandle handle;
    if (Tween* t = Acquire(handle)) {
        t->SetUpColor(from, to, durationSec, std::move(setter), ease);
        t->SetOwner(owner);
    }
    return handle;
}

int TweenManager::IndexOf(TweenHandle handle) const {
    if (!handle || handle.slot >= slots.size()) return -1;
    const Slot& slot = slots[handle.slot];
    // Generations start at 1 and change when a tween ends, so a handle of slot 3, generation 1
    // finds nothing once slot 3 has moved on to generation 2.
    if (slot.state != SlotState::Running || slot.generation != handle.generation) return -1;
    return static_cast<int>(handle.slot);
}

Tween* TweenManager::Find(TweenHandle handle) {
    const int index = IndexOf(handle);
    return index < 0 ? nullptr : slots[static_cast<size_t>(index)].tween.get();
}

// Raising the generation here makes every handle to the tween stale at once, before its slot is
// cleared or a completion runs.
void TweenManager::End(Slot& slot) {
    slot.state = SlotState::Ended;
    slot.paused = false;
    if (++slot.generation == 0) slot.generation = 1;  // 0 is the empty handle
}

void TweenManager::ReleaseEnded() {
    for (Slot& slot : slots) {
        if (slot.state != SlotState::Ended) continue;
        // Captured objects are destroyed here, not when the tween ends.
        slot.tween->Clear();
        slot.state = SlotState::Free;
    }
}

void TweenManager::OnTweens(float scaledDeltaSec, float unscaledDeltaSec) {
    if (!BoundHere()) return;
    const long long frame = Time::frameCount();
    // Holds back ReleaseEnded in nested calls. If a setter completes another tween through Kill,
    // the depth goes from 1 to 2 and back to 1, so nothing is cleared until this walk ends.
    ++busyDepth;
    // Tweens started from a callback below land in new or free slots and wait for the next
    // frame (createdFrame); ended ones stay out of reuse until the walk is over.
    const size_t count = slots.size();
    for (size_t i = 0; i < count; ++i) {
        // Slots are indexed afresh each time, because a callback that starts a tween may
        // reallocate the list and leave a Slot reference dangling.
        if (slots[i].state != SlotState::Running || slots[i].paused || slots[i].createdFrame >= frame) continue;
        Tween& t = *slots[i].tween;
        const TweenStep step = t.Step(t.usesUnscaledTime() ? unscaledDeltaSec : scaledDeltaSec);
        // The setter may have killed this tween (or all of them) and grown the slot list.
        if (step == TweenStep::Running || slots[i].state != SlotState::Running) continue;
        // Ended before its completion runs, so inside the callback the old handle is already
        // inactive and killing it returns false. A lost target ends the tween the same way,
        // without the callback.
        End(slots[i]);
        if (step == TweenStep::Completed) {
            // Moved into a local, so the completion is destroyed at the end of this block and its
            // captures do not wait for the slot to be cleared.
            Tween::Callback done = t.TakeOnComplete();
            if (done) done();
        }
    }
    if (--busyDepth == 0) ReleaseEnded();
}

bool TweenManager::Kill(TweenHandle handle, bool complete) {
    const int index = IndexOf(handle);
    if (index < 0) return false;
    Slot& slot = slots[static_cast<size_t>(index)];
    // The completion may grow the slot list, so after it only the Tween, which does not move,
    // could still be used, not the Slot.
    Tween& t = *slot.tween;
    // Ending first keeps a setter or completion that kills the same handle from finishing the
    // tween twice.
    End(slot);
    if (complete) {
        ++busyDepth;
        // Finish returns false when target or owner is gone; the completion is then skipped,
        // though Kill still returns true.
        if (t.Finish()) {
            Tween::Callback done = t.TakeOnComplete();
            if (done) done();
        }
        --busyDepth;
    }
    if (busyDepth == 0) ReleaseEnded();
    return true;
}

bool TweenManager::IsActive(TweenHandle handle) const {
    const int index = IndexOf(handle);
    // A tween whose target has died stays Running until its next step, so the target is checked
    // here too.
    return index >= 0 && slots[static_cast<size_t>(index)].tween->TargetAlive();
}

bool TweenManager::IsPaused(TweenHandle handle) const {
    const int index = IndexOf(handle);
    return index >= 0 && slots[static_cast<size_t>(index)].paused;
}

void TweenManager::Pause(TweenHandle handle) {
    const int index = IndexOf(handle);
    if (index >= 0) slots[static_cast<size_t>(index)].paused = true;
}

void TweenManager::Resume(TweenHandle handle) {
    const int index = IndexOf(handle);
    if (index >= 0) slots[static_cast<size_t>(index)].paused = false;
}

void TweenManager::KillAll() {
    for (Slot& slot : slots)
        if (slot.state == SlotState::Running) End(slot);
    if (busyDepth == 0) ReleaseEnded();
}

// A null owner matches nothing, so tweens without an owner are not ended by it.
int TweenManager::KillAllOf(const engine::Object* owner) {
    int ended = 0;
    for (Slot& slot : slots) {
        if (slot.state != SlotState::Running || !slot.tween->OwnedBy(owner)) continue;
        End(slot);
        ++ended;
    }
    if (busyDepth == 0) ReleaseEnded();
    return ended;
}

void TweenManager::PauseAll() {
    for (Slot& slot : slots)
        if (slot.state == SlotState::Running) slot.paused = true;
}

void TweenManager::ResumeAll() {
    for (Slot& slot : slots)
        if (slot.state == SlotState::Running) slot.paused = false;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    // Leaves out tweens whose target is gone but which no step has ended yet.
    for (const Slot& slot : slots) n += (slot.state == SlotState::Running && slot.tween->TargetAlive()) ? 1 : 0;
    return n;
}

}  // namespace tween
