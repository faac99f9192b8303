#pragma once

#include <glm/vec3.hpp>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/core/Color.h"
#include "tween/Ease.h"
#include "tween/Tween.h"
#include "tween/TweenBuilder.h"
#include "tween/TweenHandle.h"
#include "tween/TweenParam.h"

namespace engine {
class Behaviour;
class GameObject;
class Object;
class Transform;
}  // namespace engine

namespace tween {

class TweenManager;

// The tweening library as game code calls it. Tweens belong to the library; whoever starts
// one keeps its handle and kills it when it is destroyed. A tween whose target (or owner)
// was destroyed ends without touching it and without its completion.
class Tweens {
public:
    using Callback = Tween::Callback;
    using FloatSetter = Tween::FloatSetter;
    using ColorSetter = Tween::ColorSetter;
    using Params = std::initializer_list<std::pair<std::string_view, TweenParam>>;

    // At start-up: registers the tween phase with the current Runtime and makes the routine
    // runner. Safe to call again; with a new Runtime the old one's tweens are dropped.
    static void Init();
    static TweenManager& Manager();

    static TweenBuilder MoveWorld(engine::Transform* target, const glm::vec3& to, float durationSec,
                                  Ease ease = Ease::Linear);
    static TweenBuilder MoveWorldX(engine::Transform* target, float x, float durationSec, Ease ease = Ease::Linear);
    static TweenBuilder MoveWorldY(engine::Transform* target, float y, float durationSec, Ease ease = Ease::Linear);
    // X and Y in one tween (z stays where it is), as cheap as one axis.
    static TweenBuilder MoveWorldXY(engine::Transform* target, float x, float y, float durationSec,
                                    Ease ease = Ease::Linear);
    static TweenBuilder MoveWorldZ(engine::Transform* target, float z, float durationSec, Ease ease = Ease::Linear);
    static TweenBuilder MoveLocal(engine::Transform* target, const glm::vec3& to, float durationSec,
                                  Ease ease = Ease::Linear);
    static TweenBuilder MoveLocalX(engine::Transform* target, float x, float durationSec, Ease ease = Ease::Linear);
    static TweenBuilder MoveLocalY(engine::Transform* target, float y, float durationSec, Ease ease = Ease::Linear);
    static TweenBuilder MoveLocalZ(engine::Transform* target, float z, float durationSec, Ease ease = Ease::Linear);
    // To the local rotation of these Euler degrees; each angle turns the short way from
    // where it starts (never more than 180°), and the last step lands on the target exactly.
    static TweenBuilder RotateLocal(engine::Transform* target, const glm::vec3& eulerDegrees, float durationSec,
                                    Ease ease = Ease::Linear);
    static TweenBuilder Scale(engine::Transform* target, const glm::vec3& to, float durationSec,
                              Ease ease = Ease::Linear);
    static TweenBuilder Scale(engine::Transform* target, float uniform, float durationSec, Ease ease = Ease::Linear);

    // Plain numbers and colours through a setter; `owner` (optional) is what the setter
    // writes to, so the fade ends silently once it has been destroyed.
    static TweenBuilder Value(float from, float to, float durationSec, FloatSetter setter, Ease ease = Ease::Linear,
                              engine::Object* owner = nullptr);
    static TweenBuilder ColorFade(const engine::Color& from, const engine::Color& to, float durationSec,
                                  ColorSetter setter, Ease ease = Ease::Linear, engine::Object* owner = nullptr);
    static TweenBuilder AlphaFade(float fromAlpha, float toAlpha, float durationSec, FloatSetter setter,
                                  Ease ease = Ease::Linear, engine::Object* owner = nullptr);

    // A world move by named parameters: "x", "y", "z" (world coordinates; an axis not given
    // stays where it is), "time" (seconds, 1 when absent), "delay" (seconds), "easetype"
    // (an Ease or its name; linear when absent). Unknown keys are logged and ignored.
    static TweenBuilder MoveTo(engine::GameObject* target, Params params);

    static bool Kill(TweenHandle handle, bool complete = false);
    static bool IsActive(TweenHandle handle);
    static bool IsPaused(TweenHandle handle);
    static void Pause(TweenHandle handle);
    static void Resume(TweenHandle handle);
    static void KillAll();
    // Every running tween of `owner`, in one call (for its OnDestroy); how many ended.
    static int KillAllOf(const engine::Object* owner);
    static void PauseAll();
    static void ResumeAll();
    static int ActiveCount();

    // A persistent behaviour (kept across scene loads) to start routines on; made on demand.
    static engine::Behaviour* RoutineRunner();
};

}  // namespace tween
