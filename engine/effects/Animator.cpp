/*
 * Runs a controller's state machine for one object and writes the sampled clip values into the
 * scene. Game code fills `values`, whose slots follow the controller's parameter order, and
 * Advance reads them through ChooseTransition. State changes go through EnterState, which marks
 * the targets stale, so Advance binds them again before ApplyPose walks them slot by slot.
 * `generation` counts state changes and resets, letting FireEvents notice that a called method has
 * switched the state under it.
 */
#include "engine/effects/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/EffectsSystem.h"

namespace engine {

namespace {

using ParameterType = AnimatorController::ParameterType;
using ConditionMode = AnimatorController::ConditionMode;

constexpr float EMPTY_STATE_LENGTH_SEC = 1.0f;
// A frame spanning more loops than this (a tiny clip after a long stall) fires only the last ones.
constexpr long long MAX_EVENT_LOOPS_PER_ADVANCE = 64;

const char* TypeName(ParameterType type) {
    switch (type) {
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
        case ParameterType::Float: return "float";
    }
    return "?";
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetController(std::move(controller)); }

Animator::~Animator() {
    if (registered) EffectsSystem::Get().Unregister(this);
}

// The reset comes before Register, so the first Advance after enabling already finds the default
// state and values.
void Animator::OnEnable() {
    if (!keepStateOnDisable) ResetToDefaults();
    EffectsSystem::Ensure().Register(this);
}

void Animator::OnDisable() { EffectsSystem::Get().Unregister(this); }

// Reserves room for the largest clip now; BindTargets refills `targets` within that capacity at
// each state entry. With a null controller the reset leaves no state, and Advance returns at once.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controllerRef = std::move(controller);
    if (controllerRef) targets.reserve(static_cast<size_t>(controllerRef->MaxCurveCount()));
    ResetToDefaults();
}

// State and values are dropped before the controller is looked at, so none of the previous
// controller's indexes survive. Triggers start at 0 whatever default they carry.
void Animator::ResetToDefaults() {
    values.clear();
    currentState = -1;
    ++generation;
    if (!controllerRef) return;
    for (const auto& p : controllerRef->parameters())
        values.push_back(p.type == ParameterType::Trigger ? 0.0f : p.defaultValue);
    if (controllerRef->defaultState() >= 0) EnterState(controllerRef->defaultState(), 0.0);
}

// Both times start equal, so a looped exit time below 1 cannot count as passed before the state
// has advanced. Entering the state already playing is a full restart: targets are bound again and
// start events fire again.
void Animator::EnterState(int stateIndex, double timeSec) {
    currentState = stateIndex;
    stateTimeSec = timeSec;
    previousTimeSec = timeSec;
    enteredThisStep = true;
    targetsStale = true;
    ++generation;
}

const AnimatorController::State* Animator::CurrentState() const {
    if (!controllerRef || currentState < 0) return nullptr;
    return &controllerRef->states()[static_cast<size_t>(currentState)];
}

float Animator::CurrentLength() const {
    const AnimatorController::State* state = CurrentState();
    return state && state->clip ? state->clip->length() : EMPTY_STATE_LENGTH_SEC;
}

// `warned` outlives resets and controller changes, so a key is logged once in the animator's
// lifetime. It is mutable so that const getters can warn.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
    warned.push_back(key);
    Log::Warning("Animator on '" + (gameObject() ? name() : std::string("?")) + "': " + text);
}

// Returns the slot in `values`, or -1 after a failed lookup, which SetValue ignores and the
// getters turn into false or 0. Missing and wrong-type warnings share the name as key, so a name
// gets one of them, not both.
int Animator::ParameterIndex(std::string_view name, ParameterType type) const {
    if (!controllerRef) {
        WarnOnce("#controller", "has no controller; parameter '" + std::string(name) + "' ignored");
        return -1;
    }
    const int index = controllerRef->FindParameter(name);
    if (index < 0) {
        WarnOnce(std::string(name), "parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    const ParameterType actual = controllerRef->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        WarnOnce(std::string(name),
                 "parameter '" + std::string(name) + "' is a " + TypeName(actual) + ", not a " + TypeName(type));
        return -1;
    }
    return index;
}

// Hands over to the name version once the hash is resolved, so type check and warning key are the
// same for both.
int Animator::ParameterIndex(int nameHash, ParameterType type) const {
    if (!controllerRef) {
        WarnOnce("#controller", "has no controller; parameter hash " + std::to_string(nameHash) + " ignored");
        return -1;
    }
    const int index = controllerRef->FindParameterByHash(nameHash);
    if (index < 0) {
        WarnOnce("#" + std::to_string(nameHash), "parameter hash " + std::to_string(nameHash) + " does not exist");
        return -1;
    }
    return ParameterIndex(controllerRef->parameters()[static_cast<size_t>(index)].name, type);
}

void Animator::SetValue(int index, float value) {
    if (index >= 0 && static_cast<size_t>(index) < values.size()) values[static_cast<size_t>(index)] = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    SetValue(ParameterIndex(name, ParameterType::Bool), value ? 1.0f : 0.0f);
}
void Animator::SetBool(int nameHash, bool value) {
    SetValue(ParameterIndex(nameHash, ParameterType::Bool), value ? 1.0f : 0.0f);
}

bool Animator::GetBool(std::string_view name) const {
    const int index = ParameterIndex(name, ParameterType::Bool);
    return index >= 0 && values[static_cast<size_t>(index)] != 0.0f;
}

bool Animator::GetBool(int nameHash) const {
    const int index = ParameterIndex(nameHash, ParameterType::Bool);
    return index >= 0 && values[static_cast<size_t>(index)] != 0.0f;
}

void Animator::SetFloat(std::string_view name, float value) {
    SetValue(ParameterIndex(name, ParameterType::Float), value);
}
void Animator::SetFloat(int nameHash, float value) { SetValue(ParameterIndex(nameHash, ParameterType::Float), value); }

float Animator::GetFloat(std::string_view name) const {
    const int index = ParameterIndex(name, ParameterType::Float);
    return index >= 0 ? values[static_cast<size_t>(index)] : 0.0f;
}

void Animator::SetTrigger(std::string_view name) { SetValue(ParameterIndex(name, ParameterType::Trigger), 1.0f); }
void Animator::SetTrigger(int nameHash) { SetValue(ParameterIndex(nameHash, ParameterType::Trigger), 1.0f); }
void Animator::ResetTrigger(std::string_view name) { SetValue(ParameterIndex(name, ParameterType::Trigger), 0.0f); }
void Animator::ResetTrigger(int nameHash) { SetValue(ParameterIndex(nameHash, ParameterType::Trigger), 0.0f); }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    if (layerIndex != 0) WarnOnce("#layer", "only layer 0 exists; layer " + std::to_string(layerIndex) + " read as 0");
    AnimatorStateInfo info;
    const AnimatorController::State* state = CurrentState();
    if (!state) return info;
    const float length = CurrentLength();
    info.shortNameHash = state->nameHash;
    info.length = length;
    // Not wrapped for loops: 5 seconds into a 2 second clip reads 2.5.
    info.normalizedTime = static_cast<float>(stateTimeSec / length);
    info.speed = state->speed * speed;
    info.loop = state->loop;
    return info;
}

// An unknown state leaves the current one running. Negative times count as 0; 0.25 of a 2 second
// clip starts at 0.5 seconds. The next Advance checks transitions first, so one that already holds
// can leave this state before it is posed.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    const int index = controllerRef ? controllerRef->FindState(stateName) : -1;
    if (index < 0) {
        WarnOnce("state:" + std::string(stateName), "state '" + std::string(stateName) + "' does not exist");
        return;
    }
    const AnimatorController::State& state = controllerRef->states()[static_cast<size_t>(index)];
    const float length = state.clip ? state.clip->length() : EMPTY_STATE_LENGTH_SEC;
    EnterState(index, static_cast<double>(std::max(0.0f, normalizedTime)) * length);
}

bool Animator::ConditionsHold(const AnimatorController::Transition& transition) const {
    for (const auto& c : transition.conditions) {
        // The controller's builder stores -1 for an unknown or wrongly typed parameter, and that
        // blocks the whole transition here.
        if (c.parameter < 0 || static_cast<size_t>(c.parameter) >= values.size()) return false;
        const float v = values[static_cast<size_t>(c.parameter)];
        switch (c.mode) {
            case ConditionMode::If:
                if (v == 0.0f) return false;
                break;
            case ConditionMode::IfNot:
                if (v != 0.0f) return false;
                break;
            case ConditionMode::Greater:
                // The negated test also rejects NaN; a value equal to the threshold fails both
                // Greater and Less.
                if (!(v > c.threshold)) return false;
                break;
            case ConditionMode::Less:
                if (!(v < c.threshold)) return false;
                break;
        }
    }
    return true;
}

// Advance asks this before moving time, so `previousTimeSec` to `stateTimeSec` is the span of the
// last advance.
bool Animator::ExitTimeReached(const AnimatorController::Transition& transition) const {
    if (!transition.hasExitTime) return true;
    const double length = CurrentLength();
    const double now = stateTimeSec / length;
    const AnimatorController::State* state = CurrentState();
    if (state && state->loop && transition.exitTime < 1.0f) {
        // The point within each loop: taken only in the advance that passed it.
        const double before = previousTimeSec / length;
        // The latest loop whose exit point is not after now. With exitTime 0.75, moving from 1.6
        // to 1.8 gives cycle 1 and point 1.75, which lies after 1.6 and so was just passed. In the
        // next advance, from 1.8 to 2.0, 1.75 no longer does. At 0.5 the cycle is -1: no point
        // reached yet.
        const double cycle = std::floor(now - transition.exitTime);
        return cycle >= 0.0 && cycle + transition.exitTime > before;
    }
    // Stays true once reached. Time runs on past the end of a clip that does not loop, so an exit
    // time of 1.5 is reachable too.
    return now >= transition.exitTime;
}

// Within a pass the transition added first wins, so the order of adding is the priority.
int Animator::ChooseTransition() const {
    const auto& list = controllerRef->transitions();
    // Transitions from any state come first, as documented on the controller.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& t = list[i];
            const bool fromAny = t.fromState == AnimatorController::Transition::ANY_STATE;
            if (fromAny != (pass == 0)) continue;
            if (!fromAny && t.fromState != currentState) continue;
            // Without this, an any-state transition whose conditions keep holding would restart
            // its own state on every advance.
            if (fromAny && t.toState == currentState && !t.canTransitionToSelf) continue;
            if (ConditionsHold(t) && ExitTimeReached(t)) return static_cast<int>(i);
        }
    }
    return -1;
}

// Paths are looked up once per state entry; a child added later is found at the next entry.
void Animator::BindTargets() {
    targetsStale = false;
    targets.clear();
    const AnimatorController::State* state = CurrentState();
    if (!state || !state->clip) return;
    const AnimationClip& clip = *state->clip;
    auto bind = [&](const std::string& path) {
        GameObject* target = gameObject();
        if (!path.empty()) {
            Transform* child = transform()->Find(path);
            target = child ? child->gameObject() : nullptr;
            if (!target) WarnOnce("path:" + path, "clip '" + clip.name() + "' animates missing child '" + path + "'");
        }
        // A missing child still takes a slot, as null. ApplyPose matches curves to slots by
        // position, so leaving it out would shift later curves onto the wrong objects.
        targets.emplace_back(target);
    };
    for (const auto& c : clip.transformCurves()) bind(c.path);
    for (const auto& c : clip.colorCurves()) bind(c.path);
    for (const auto& c : clip.floatCurves()) bind(c.path);
}

// `slot` runs on across the three loops, which must keep the order BindTargets used, and moves up
// even when a target is skipped.
void Animator::ApplyPose(const AnimationClip& clip, float clipTimeSec) {
    size_t slot = 0;
    for (const auto& curve : clip.transformCurves()) {
        GameObject* target = slot < targets.size() ? targets[slot].Get() : nullptr;
        ++slot;
        if (!target) continue;
        const glm::vec3 v = AnimationClip::Sample(curve.keys, clipTimeSec, curve.interpolation);
        Transform* t = target->transform();
        switch (curve.property) {
            case AnimationClip::Property::LocalPosition: t->SetLocalPosition(v); break;
            case AnimationClip::Property::LocalScale: t->SetLocalScale(v); break;
            case AnimationClip::Property::LocalEulerAngles: t->SetLocalEulerAngles(v); break;
        }
    }
    for (const auto& curve : clip.colorCurves()) {
        GameObject* target = slot < targets.size() ? targets[slot].Get() : nullptr;
        ++slot;
        if (target) curve.apply(*target, AnimationClip::Sample(curve.keys, clipTimeSec, curve.interpolation));
    }
    for (const auto& curve : clip.floatCurves()) {
        GameObject* target = slot < targets.size() ? targets[slot].Get() : nullptr;
        ++slot;
        if (target) curve.apply(*target, AnimationClip::Sample(curve.keys, clipTimeSec, curve.interpolation));
    }
}

// Works in unwrapped state time: an event at 0.2 in a 2 second loop lies at 0.2, 2.2, 4.2 and so
// on. Without looping there is just cycle 0.
bool Animator::FireEvents(const AnimationClip& clip, bool loop, double fromSec, double toSec, bool includeStart) {
    const auto& events = clip.events();
    if (events.empty()) return true;
    const double length = clip.length();
    long long firstCycle = 0, lastCycle = 0;
    if (loop) {
        // One cycle back catches an event at the very end of the loop that `fromSec` sits on.
        lastCycle = static_cast<long long>(std::floor(toSec / length));
        // From 3.9 to 4.3 in a 2 second loop this gives cycles 0 to 2. An event at the end, 2.0,
        // fires at 4.0 in cycle 1, then one at 0 fires at 4.0 in cycle 2.
        firstCycle = std::max(0LL, static_cast<long long>(std::floor(fromSec / length)) - 1);
        firstCycle = std::max(firstCycle, lastCycle - MAX_EVENT_LOOPS_PER_ADVANCE);
    }
    const unsigned startGeneration = generation;
    for (long long cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const auto& e : events) {
            if (e.timeSec < 0.0f || e.timeSec > clip.length()) continue;
            const double at = static_cast<double>(cycle) * length + e.timeSec;
            // Open at the start and closed at the end, so an event on the border of two advances
            // fires in the first and not again in the second.
            const bool inside = (at > fromSec || (includeStart && at >= fromSec)) && at <= toSec;
            if (!inside) continue;
            GameObject* owner = gameObject();
            bool received = false;
            for (const auto& c : owner->Components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->HasMethod(e.methodName)) received = true;
            if (!received) {
                WarnOnce("event:" + e.methodName,
                         "event '" + e.methodName + "' of clip '" + clip.name() + "' has no receiver");
                continue;
            }
            owner->SendMessage(e.methodName);
            // The method may have played another state, swapped the controller or disabled this
            // animator. The remaining events belong to the earlier state, and `clip` may be gone,
            // so neither is touched again.
            if (generation != startGeneration || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

void Animator::Advance(float scaledDeltaSec, float unscaledDeltaSec) {
    if (!controllerRef || currentState < 0) return;
    const int chosen = ChooseTransition();
    if (chosen >= 0) {
        const auto& transition = controllerRef->transitions()[static_cast<size_t>(chosen)];
        // Clears just the triggers this transition tested; bools use the same condition mode but
        // keep their value, hence the type check.
        for (const auto& c : transition.conditions)
            if (c.parameter >= 0 &&
                controllerRef->parameters()[static_cast<size_t>(c.parameter)].type == ParameterType::Trigger)
                values[static_cast<size_t>(c.parameter)] = 0.0f;
        EnterState(transition.toState, 0.0);
    }
    if (targetsStale) BindTargets();

    const AnimatorController::State& state = *CurrentState();
    const float dt = updateMode == UpdateMode::UnscaledTime ? unscaledDeltaSec : scaledDeltaSec;
    // A negative product holds the clip in place instead of playing it backwards.
    const double step = std::max(0.0, static_cast<double>(dt) * speed * state.speed);
    const double from = stateTimeSec;
    previousTimeSec = from;
    stateTimeSec = from + step;
    // Cleared before events fire: a method that calls Play sets the flag again, and clearing it
    // afterwards would lose the new state's start events.
    const bool includeStart = enteredThisStep;
    enteredThisStep = false;
    // Time has already moved, so a state without a clip still reaches its exit times.
    if (!state.clip) return;

    const AnimationClip& clip = *state.clip;
    const double length = clip.length();
    // At 5 seconds a looped 2 second clip is sampled at 1, and at exactly 4 seconds at 0.
    const double clipTime = state.loop ? std::fmod(stateTimeSec, length) : std::min(stateTimeSec, length);
    ApplyPose(clip, static_cast<float>(clipTime));
    // Comes last: called methods see this frame's pose and can override it, and `state` and `clip`
    // may be invalid once they have run.
    FireEvents(clip, state.loop, from, stateTimeSec, includeStart);
}

}  // namespace engine
