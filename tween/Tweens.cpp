/*
 * Turns game-side tween requests into calls on one shared TweenManager, which holds the state
 * behind these static functions. Transform tweens go through a local helper that passes on a kind,
 * a destination and an axis mask, while number and colour fades hand the manager a setter instead.
 * The starting calls return a builder tied to the manager and the newly started tween, so options
 * such as a delay are chained afterwards. Named-parameter moves are first parsed into the same
 * destination and mask form. Control calls forward a handle or an owner straight to the manager.
 */
#include "tween/Tweens.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "tween/TweenManager.h"

using namespace engine;

namespace tween {

namespace {

// The tween is started before the builder exists, so whatever is chained on the result adjusts a
// tween the manager already has.
TweenBuilder Start(TweenKind kind, Transform* target, const glm::vec3& to, std::uint8_t axes, float durationSec,
                   Ease ease) {
    TweenManager& manager = Tweens::Manager();
    return {&manager, manager.StartTransform(kind, target, to, axes, durationSec, ease)};
}

// Compares without regard to ASCII case, so "easeType" matches "easetype"; other bytes must be
// identical. The length test comes first because the loop indexes both views by the size of a, and
// a string_view need not end in a terminator.
bool SameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// The function-local static is built on the first call, whichever entry point makes it, so use
// from another file's static initialisation does not depend on link order.
TweenManager& Tweens::Manager() {
    static TweenManager manager;
    return manager;
}

void Tweens::Init() { Manager().Bind(); }

TweenBuilder Tweens::MoveWorld(Transform* target, const glm::vec3& to, float durationSec, Ease ease) {
    return Start(TweenKind::MoveWorld, target, to, Tween::ALL_AXES, durationSec, ease);
}
TweenBuilder Tweens::MoveWorldX(Transform* target, float x, float durationSec, Ease ease) {
    // The zeros only fill the vector: the mask names X alone, so they are not destinations for y
    // and z. The other single-axis calls follow the same pattern.
    return Start(TweenKind::MoveWorld, target, {x, 0, 0}, Tween::AXIS_X, durationSec, ease);
}
TweenBuilder Tweens::MoveWorldY(Transform* target, float y, float durationSec, Ease ease) {
    return Start(TweenKind::MoveWorld, target, {0, y, 0}, Tween::AXIS_Y, durationSec, ease);
}
TweenBuilder Tweens::MoveWorldXY(Transform* target, float x, float y, float durationSec, Ease ease) {
    return Start(TweenKind::MoveWorld, target, {x, y, 0}, Tween::AXIS_X | Tween::AXIS_Y, durationSec, ease);
}
TweenBuilder Tweens::MoveWorldZ(Transform* target, float z, float durationSec, Ease ease) {
    return Start(TweenKind::MoveWorld, target, {0, 0, z}, Tween::AXIS_Z, durationSec, ease);
}
TweenBuilder Tweens::MoveLocal(Transform* target, const glm::vec3& to, float durationSec, Ease ease) {
    return Start(TweenKind::MoveLocal, target, to, Tween::ALL_AXES, durationSec, ease);
}
TweenBuilder Tweens::MoveLocalX(Transform* target, float x, float durationSec, Ease ease) {
    return Start(TweenKind::MoveLocal, target, {x, 0, 0}, Tween::AXIS_X, durationSec, ease);
}
TweenBuilder Tweens::MoveLocalY(Transform* target, float y, float durationSec, Ease ease) {
    return Start(TweenKind::MoveLocal, target, {0, y, 0}, Tween::AXIS_Y, durationSec, ease);
}
TweenBuilder Tweens::MoveLocalZ(Transform* target, float z, float durationSec, Ease ease) {
    return Start(TweenKind::MoveLocal, target, {0, 0, z}, Tween::AXIS_Z, durationSec, ease);
}
TweenBuilder Tweens::RotateLocal(Transform* target, const glm::vec3& eulerDegrees, float durationSec, Ease ease) {
    return Start(TweenKind::RotateLocal, target, eulerDegrees, Tween::ALL_AXES, durationSec, ease);
}
TweenBuilder Tweens::Scale(Transform* target, const glm::vec3& to, float durationSec, Ease ease) {
    return Start(TweenKind::Scale, target, to, Tween::ALL_AXES, durationSec, ease);
}
TweenBuilder Tweens::Scale(Transform* target, float uniform, float durationSec, Ease ease) {
    // The one-argument vec3 constructor copies the value to all three components, so 2 becomes (2,
    // 2, 2).
    return Start(TweenKind::Scale, target, glm::vec3(uniform), Tween::ALL_AXES, durationSec, ease);
}

TweenBuilder Tweens::Value(float from, float to, float durationSec, FloatSetter setter, Ease ease, Object* owner) {
    TweenManager& manager = Manager();
    return {&manager, manager.StartNumber(from, to, durationSec, std::move(setter), ease, owner)};
}

TweenBuilder Tweens::ColorFade(const Color& from, const Color& to, float durationSec, ColorSetter setter, Ease ease,
                               Object* owner) {
    TweenManager& manager = Manager();
    return {&manager, manager.StartColor(from, to, durationSec, std::move(setter), ease, owner)};
}

TweenBuilder Tweens::AlphaFade(float fromAlpha, float toAlpha, float durationSec, FloatSetter setter, Ease ease,
                               Object* owner) {
    // Alpha is an ordinary number here; applying it to a colour is up to the caller's setter.
    return Value(fromAlpha, toAlpha, durationSec, std::move(setter), ease, owner);
}

TweenBuilder Tweens::MoveTo(GameObject* target, Params params) {
    if (!target) {
        Log::Warning("Tweens.MoveTo: no target; nothing started");
        return {};
    }
    glm::vec3 to(0.0f);
    // Records which axes were given, since a zero in the destination cannot tell "x is 0" from "no
    // x".
    std::uint8_t axes = 0;
    float timeSec = 1.0f;
    float delaySec = 0.0f;
    Ease ease = Ease::Linear;
    // Entries apply in order, so a repeated key overrides the earlier one: x 3 followed by X 5
    // moves to 5.
    for (const auto& param : params) {
        // Named members, not a structured binding: clang before 16 cannot capture a binding.
        const std::string_view key = param.first;
        const TweenParam& value = param.second;
        const std::optional<float> number = value.AsNumber();
        // On a non-number the output keeps its previous value, so a bad "time" leaves the 1 second
        // default. The result lets the axis branches set their bit only when a coordinate was
        // really read.
        auto expectNumber = [&](float& out) {
            if (number)
                out = *number;
            else
                Log::Warning("Tweens.MoveTo: \"" + std::string(key) + "\" needs a number; ignored");
            return number.has_value();
        };
        if (SameKey(key, "x")) {
            if (expectNumber(to.x)) axes |= Tween::AXIS_X;
        } else if (SameKey(key, "y")) {
            if (expectNumber(to.y)) axes |= Tween::AXIS_Y;
        } else if (SameKey(key, "z")) {
            if (expectNumber(to.z)) axes |= Tween::AXIS_Z;
        } else if (SameKey(key, "time")) {
            expectNumber(timeSec);
        } else if (SameKey(key, "delay")) {
            expectNumber(delaySec);
        } else if (SameKey(key, "easetype")) {
            if (const std::optional<Ease> named = value.AsEase())
                ease = *named;
            else
                Log::Warning("Tweens.MoveTo: unknown easetype \"" + std::string(value.text()) + "\"; using linear");
        } else {
            Log::Warning("Tweens.MoveTo: unknown parameter \"" + std::string(key) + "\" ignored");
        }
    }
    // Tests the mask and not the vector, so a move to x 0 still starts.
    if (axes == 0) {
        Log::Warning("Tweens.MoveTo: no \"x\", \"y\" or \"z\" for " + target->name() + "; nothing started");
        return {};
    }
    // With x 3 and time 2, this starts a two-second linear world move to (3, 0, 0) with only the X
    // bit set, then sets a delay of 0.
    return Start(TweenKind::MoveWorld, target->transform(), to, axes, timeSec, ease).SetDelay(delaySec);
}

bool Tweens::Kill(TweenHandle handle, bool complete) { return Manager().Kill(handle, complete); }
bool Tweens::IsActive(TweenHandle handle) { return Manager().IsActive(handle); }
bool Tweens::IsPaused(TweenHandle handle) { return Manager().IsPaused(handle); }
void Tweens::Pause(TweenHandle handle) { Manager().Pause(handle); }
void Tweens::Resume(TweenHandle handle) { Manager().Resume(handle); }
void Tweens::KillAll() { Manager().KillAll(); }

int Tweens::KillAllOf(const engine::Object* owner) { return Manager().KillAllOf(owner); }
void Tweens::PauseAll() { Manager().PauseAll(); }
void Tweens::ResumeAll() { Manager().ResumeAll(); }
int Tweens::ActiveCount() { return Manager().ActiveCount(); }
Behaviour* Tweens::RoutineRunner() { return Manager().RoutineRunner(); }

}  // namespace tween
