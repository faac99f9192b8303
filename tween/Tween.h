#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "tween/Ease.h"
#include "tween/InlineFunction.h"

namespace tween {

enum class TweenKind : std::uint8_t { MoveWorld, MoveLocal, RotateLocal, Scale, Number, Colour };
enum class TweenStep { Running, Completed, TargetLost };

// One tween: time advance (Step) apart from the pure ease curve. The manager keeps these
// in recycled slots; a slot is set up, stepped until it ends, then cleared for the next.
// Start values of transform tweens are read when the tween first moves (after its delay),
// so whatever moved the target in the meantime is where the tween starts from.
class Tween {
public:
    using Callback = InlineFunction<void()>;
    using FloatSetter = InlineFunction<void(float)>;
    using ColorSetter = InlineFunction<void(const engine::Color&)>;

    static constexpr std::uint8_t AXIS_X = 1;
    static constexpr std::uint8_t AXIS_Y = 2;
    static constexpr std::uint8_t AXIS_Z = 4;
    static constexpr std::uint8_t ALL_AXES = AXIS_X | AXIS_Y | AXIS_Z;

    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Moves write only the axes in `axes`, so an x move and a y move can run side by side.
    // RotateLocal takes Euler degrees and turns each angle the short way (never beyond 180°).
    void SetUpTransform(TweenKind kind, engine::Transform* target, const glm::vec3& to, std::uint8_t axes,
                        float durationSec, Ease ease);
    void SetUpNumber(float from, float to, float durationSec, FloatSetter setter, Ease ease);
    void SetUpColor(const engine::Color& from, const engine::Color& to, float durationSec, ColorSetter setter,
                    Ease ease);

    // The tween ends silently once `owner` has been destroyed.
    void SetOwner(engine::Object* owner);
    void SetDelay(float delaySec);
    void SetEase(Ease value) { ease = value; }
    void SetUnscaledTime(bool unscaled) { unscaledTime = unscaled; }
    void SetOnComplete(Callback callback) { onComplete = std::move(callback); }

    bool usesUnscaledTime() const { return unscaledTime; }
    TweenKind kind() const { return tweenKind; }
    // False once the target or the owner has been destroyed.
    bool TargetAlive() const;
    bool OwnedBy(const engine::Object* object) const { return object && owner == object; }

    // Advances by `deltaSec` and applies the value; on the completing step the value is
    // exactly the end value. Nothing is touched when the target is gone.
    TweenStep Step(float deltaSec);
    // Jumps to the end value; false (and nothing touched) when the target is gone.
    bool Finish();
    Callback TakeOnComplete() { return std::move(onComplete); }
    // Drops target, owner, setter and completion so the slot holds nothing alive.
    void Clear();

private:
    void Reset(TweenKind kind, float durationSec, Ease ease);
    void CaptureStart();
    void Apply(const glm::vec4& value);

    TweenKind tweenKind = TweenKind::Number;
    Ease ease = Ease::Linear;
    std::uint8_t axes = ALL_AXES;
    bool unscaledTime = false;
    bool started = false;
    bool hasTarget = false;
    float durationSec = 0.0f;
    float delaySec = 0.0f;
    engine::ElapsedTimer timer;  // runs over delay + duration
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    glm::vec3 eulerChange{0.0f};
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Object> owner;
    FloatSetter floatSetter;
    ColorSetter colorSetter;
    Callback onComplete;
};

}  // namespace tween
