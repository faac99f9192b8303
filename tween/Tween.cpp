/*
 * Carries a value from start to end over time and hands it to a Transform or a setter. A SetUp
 * call wipes the slot through Reset, so owner, delay and completion must be set after it. Step
 * advances the timer, waits out the delay, reads a transform's start once and writes the eased
 * value through Apply. Finish goes straight to Apply with the end value. Ending the tween and
 * running its completion are left to the caller.
 */
#include "tween/Tween.h"

#include <cmath>

using namespace engine;

namespace tween {

namespace {

float SafeSeconds(float sec) { return (sec > 0.0f) ? sec : 0.0f; }  // NaN and negatives become 0

// The short way round from one angle to another, in (-180, 180].
float ShortestTurn(float fromDeg, float toDeg) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 350 to 10 gives -340, then 20; 180 to 0 gives -180, then 180.
    float d = std::fmod(toDeg - fromDeg, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void Tween::Reset(TweenKind kind, float duration, Ease curve) {
    Clear();
    tweenKind = kind;
    ease = curve;
    axes = ALL_AXES;
    unscaledTime = false;
    started = false;
    durationSec = SafeSeconds(duration);
    delaySec = 0.0f;
    timer = ElapsedTimer{durationSec, 0.0f};
    from = glm::vec4(0.0f);
    to = glm::vec4(0.0f);
    eulerChange = glm::vec3(0.0f);
}

void Tween::SetUpTransform(TweenKind kind, Transform* transform, const glm::vec3& toValue, std::uint8_t axisMask,
                           float duration, Ease curve) {
    Reset(kind, duration, curve);
    target = Ref<Transform>(transform);
    // Remembers that a Transform was given, so that a null target later means it is gone.
    hasTarget = true;
    axes = axisMask;
    to = glm::vec4(toValue, 0.0f);
}

void Tween::SetUpNumber(float fromValue, float toValue, float duration, FloatSetter setter, Ease curve) {
    Reset(TweenKind::Number, duration, curve);
    from = glm::vec4(fromValue, 0.0f, 0.0f, 0.0f);
    to = glm::vec4(toValue, 0.0f, 0.0f, 0.0f);
    floatSetter = std::move(setter);
    // The start value is already given, so Step has nothing to capture.
    started = true;
}

void Tween::SetUpColor(const Color& fromValue, const Color& toValue, float duration, ColorSetter setter, Ease curve) {
    Reset(TweenKind::Colour, duration, curve);
    from = fromValue.ToVec4();
    to = toValue.ToVec4();
    colorSetter = std::move(setter);
    started = true;
}

void Tween::SetOwner(Object* object) { owner = Ref<Object>(object); }

// The timer counts delay and duration as one span: a delay of 0.5 on a 2 second tween makes 2.5.
void Tween::SetDelay(float delay) {
    delaySec = SafeSeconds(delay);
    // With no delay the timer is exactly the duration, as a wait of the same length counts it.
    timer.durationSec = delaySec > 0.0f ? delaySec + durationSec : durationSec;
}

bool Tween::TargetAlive() const {
    if (hasTarget && !target) return false;
    return !owner.IsGone();
}

TweenStep Tween::Step(float deltaSec) {
    if (!TargetAlive()) return TweenStep::TargetLost;
    const bool done = timer.Advance(deltaSec);
    // A step long enough to pass both delay and duration goes on from here and completes at once.
    if (!done && timer.elapsedSec < delaySec) return TweenStep::Running;
    if (!started) {
        CaptureStart();
        started = true;
    }
    if (done) {
        // Writes the target angles as given: a turn from 350 to 10 ends at 10, not 370.
        Apply(to);
        return TweenStep::Completed;
    }
    const float p = (timer.elapsedSec - delaySec) / durationSec;  // durationSec > 0 here: not done
    const float e = Evaluate(ease, p);
    // Halfway from 350 to 10 this gives 360; plain interpolation would pass through 180.
    if (tweenKind == TweenKind::RotateLocal)
        Apply(from + glm::vec4(eulerChange * e, 0.0f));
    else
        Apply(from + (to - from) * e);
    return TweenStep::Running;
}

bool Tween::Finish() {
    if (!TargetAlive()) return false;
    Apply(to);
    return true;
}

void Tween::CaptureStart() {
    Transform* t = target.Get();
    if (!t) return;
    switch (tweenKind) {
        case TweenKind::MoveWorld: from = glm::vec4(t->position(), 0.0f); break;
        case TweenKind::MoveLocal: from = glm::vec4(t->localPosition(), 0.0f); break;
        case TweenKind::Scale: from = glm::vec4(t->localScale(), 0.0f); break;
        case TweenKind::RotateLocal: {
            const glm::vec3 start = t->localEulerAngles();
            from = glm::vec4(start, 0.0f);
            eulerChange = {ShortestTurn(start.x, to.x), ShortestTurn(start.y, to.y), ShortestTurn(start.z, to.z)};
            break;
        }
        case TweenKind::Number:
        case TweenKind::Colour: break;
    }
}

void Tween::Apply(const glm::vec4& value) {
    switch (tweenKind) {
        case TweenKind::Number:
            if (floatSetter) floatSetter(value.x);
            return;
        case TweenKind::Colour:
            if (colorSetter) colorSetter(Color(value.x, value.y, value.z, value.w));
            return;
        default: break;
    }
    Transform* t = target.Get();
    if (!t) return;
    const glm::vec3 v(value);
    // Reads the current value on every write, so axes outside the mask keep what other code set. A
    // mask of 5 writes x and z.
    auto merge = [this, &v](glm::vec3 current) {
        for (int a = 0; a < 3; ++a)
            if (axes & (1u << a)) current[a] = v[a];
        return current;
    };
    switch (tweenKind) {
        case TweenKind::MoveWorld: t->SetPosition(merge(t->position())); break;
        case TweenKind::MoveLocal: t->SetLocalPosition(merge(t->localPosition())); break;
        case TweenKind::Scale: t->SetLocalScale(merge(t->localScale())); break;
        case TweenKind::RotateLocal: t->SetLocalRotation(Transform::EulerToQuat(v)); break;
        default: break;
    }
}

// Destroys the callables, so it must not run while one of them is executing.
void Tween::Clear() {
    target.Reset();
    owner.Reset();
    hasTarget = false;
    floatSetter.Reset();
    colorSetter.Reset();
    onComplete.Reset();
}

}  // namespace tween
