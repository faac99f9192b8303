#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/effects/AnimatorController.h"
#include "engine/effects/AnimatorStateInfo.h"

namespace engine {

class AnimationClip;

// Plays an AnimatorController on its object: parameters set by game code choose the state,
// the state's clip poses the object (or named children), and the clip's events call bound
// methods by name through SendMessage. It advances after LateUpdate (frame phase 7) while
// its object is active and it is enabled. Each frame it first takes at most one transition
// (consuming the triggers it used), entering the new state at time 0, then advances the
// state, applies the pose, and fires the events whose time it passed: those in
// (previous, now], and on the frame a state was entered those at its start time too.
// Becoming active again starts over from the default state with default parameters,
// unless `keepStateOnDisable`.
class Animator : public Behaviour {
public:
    enum class UpdateMode { Normal, UnscaledTime };

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    ~Animator() override;

    // Joins the effects advance; starts over unless `keepStateOnDisable`.
    void OnEnable() override;
    void OnDisable() override;

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controllerRef; }

    static int StringToHash(std::string_view name) { return AnimatorController::NameHash(name); }

    // Unknown names (and names of another type) log one warning each and are ignored.
    void SetBool(std::string_view name, bool value);
    void SetBool(int nameHash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int nameHash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int nameHash, float value);
    float GetFloat(std::string_view name) const;
    // A trigger stays set until a transition uses it or it is reset.
    void SetTrigger(std::string_view name);
    void SetTrigger(int nameHash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int nameHash);

    // Only layer 0 exists.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // Switches to the state now, `normalizedTime` into it; its pose and start events come
    // with the next advance.
    void Play(std::string_view stateName, float normalizedTime = 0.0f);

    // Called by the EffectsSystem once per frame.
    void Advance(float scaledDeltaSec, float unscaledDeltaSec);

    float speed = 1.0f;
    UpdateMode updateMode = UpdateMode::Normal;
    bool keepStateOnDisable = false;

private:
    friend class EffectsSystem;

    const AnimatorController::State* CurrentState() const;
    float CurrentLength() const;
    void ResetToDefaults();
    void EnterState(int stateIndex, double timeSec);
    int ParameterIndex(std::string_view name, AnimatorController::ParameterType type) const;
    int ParameterIndex(int nameHash, AnimatorController::ParameterType type) const;
    void SetValue(int index, float value);
    bool ConditionsHold(const AnimatorController::Transition& transition) const;
    bool ExitTimeReached(const AnimatorController::Transition& transition) const;
    int ChooseTransition() const;
    void BindTargets();
    void ApplyPose(const AnimationClip& clip, float clipTimeSec);
    // False when an event switched this animator off or changed its state: stop there.
    bool FireEvents(const AnimationClip& clip, bool loop, double fromSec, double toSec, bool includeStart);
    void WarnOnce(const std::string& key, const std::string& text) const;

    std::shared_ptr<const AnimatorController> controllerRef;
    std::vector<float> values;             // per controller parameter: bools and triggers as 0 or 1
    std::vector<Ref<GameObject>> targets;  // per curve of the current state's clip
    int currentState = -1;
    double stateTimeSec = 0.0;     // seconds of clip time since the state was entered
    double previousTimeSec = 0.0;  // the same, before the last advance
    bool enteredThisStep = false;
    bool targetsStale = true;
    unsigned generation = 0;
    bool registered = false;
    mutable std::vector<std::string> warned;
};

}  // namespace engine
