#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "tween/Tween.h"
#include "tween/TweenHandle.h"

namespace engine {
class Behaviour;
class Runtime;
}  // namespace engine

namespace tween {

class TweenRunner;

// Runs every tween in the frame's tween phase (before timed routines, so a tween and a wait
// of the same length end in the same frame, the tween's completion first). Tweens live in a
// pool of slots that only grows; ending a tween frees its slot for the next one, so steady
// play allocates nothing. A tween first advances in the frame after the one it was made in.
class TweenManager : public engine::FrameSystem {
public:
    TweenManager() = default;
    ~TweenManager() override = default;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Phase 5: scaled tweens with the scaled delta, unscaled ones with the unscaled delta.
    void OnTweens(float scaledDeltaSec, float unscaledDeltaSec) override;

    // Registers with the current Runtime (once) and makes the routine runner there. When the
    // Runtime changed, the tweens of the old one are dropped without being called.
    bool Bind();
    // A behaviour in the persistent scene that anyone may start routines on.
    engine::Behaviour* RoutineRunner();

    // Empty handle (and one log line) when there is no target or no Runtime.
    TweenHandle StartTransform(TweenKind kind, engine::Transform* target, const glm::vec3& to, std::uint8_t axes,
                               float durationSec, Ease ease);
    TweenHandle StartNumber(float from, float to, float durationSec, Tween::FloatSetter setter, Ease ease,
                            engine::Object* owner);
    TweenHandle StartColor(const engine::Color& from, const engine::Color& to, float durationSec,
                           Tween::ColorSetter setter, Ease ease, engine::Object* owner);

    // The running tween behind `handle`, for setting options; null once it has ended.
    Tween* Find(TweenHandle handle);

    // With `complete` the tween jumps to its end value and runs its completion. False when
    // the handle names no running tween.
    bool Kill(TweenHandle handle, bool complete = false);
    // Running (paused included) and its target still alive.
    bool IsActive(TweenHandle handle) const;
    bool IsPaused(TweenHandle handle) const;
    void Pause(TweenHandle handle);
    void Resume(TweenHandle handle);
    // Ends every running tween without its completion.
    void KillAll();
    // Ends every running tween `owner` was given (TweenBuilder::SetOwner) without its
    // completion, and says how many. Safe from inside a setter or completion: an ended slot
    // is only cleared once no tween code is running.
    int KillAllOf(const engine::Object* owner);
    // Pauses every running tween; tweens started afterwards run.
    void PauseAll();
    void ResumeAll();
    int ActiveCount() const;
    int SlotCount() const { return static_cast<int>(slots.size()); }

private:
    enum class SlotState : std::uint8_t { Free, Running, Ended };
    struct Slot {
        std::unique_ptr<Tween> tween;  // kept apart so a setter or completion never moves under itself
        std::uint32_t generation = 1;
        SlotState state = SlotState::Free;
        bool paused = false;
        long long createdFrame = 0;
    };

    bool BoundHere() const;
    // A free slot made ready for a new tween, or null when there is no Runtime.
    Tween* Acquire(TweenHandle& handle);
    int IndexOf(TweenHandle handle) const;
    void End(Slot& slot);
    // Ended slots are cleared when no tween code is running, never under a running callable.
    void ReleaseEnded();
    void DropAll();

    std::vector<Slot> slots;
    int busyDepth = 0;
    engine::Runtime* boundRuntime = nullptr;
    engine::Ref<TweenRunner> runner;
};

}  // namespace tween
