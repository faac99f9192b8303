/*
 * Builds the tables an animator plays from: parameters, states and transitions, held in lists and
 * referred to by index. Names become indexes at the moment of the call, so states and parameters
 * must be added before the transitions and conditions that name them. A mistake logs a warning
 * instead of throwing, and a transition that could not be made yields a builder with index -1,
 * which ignores the calls chained on it. Entries are only appended here, so indexes stay valid.
 */
#include "engine/effects/AnimatorController.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/effects/AnimationClip.h"

namespace engine {

namespace {
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }
}  // namespace

// 32-bit FNV-1a. The cast to unsigned char keeps bytes above 127 from being sign-extended, and the
// unsigned product wraps by definition. The result can be negative as an int, so a hash's sign
// says nothing about validity.
int AnimatorController::NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

AnimatorController::AnimatorController(std::string name) : controllerName(std::move(name)) {}

// On a duplicate name the first parameter keeps its type and default. The hash is taken before the
// name is moved into the list.
void AnimatorController::AddParameter(std::string name, ParameterType type, float defaultValue) {
    if (FindParameter(name) >= 0) {
        Log::Warning("AnimatorController '" + controllerName + "': parameter " + Quoted(name) + " already exists");
        return;
    }
    const int hash = NameHash(name);
    params.push_back({std::move(name), hash, type, defaultValue});
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
    AddParameter(std::move(name), ParameterType::Bool, defaultValue ? 1.0f : 0.0f);
}

void AnimatorController::AddTrigger(std::string name) { AddParameter(std::move(name), ParameterType::Trigger, 0.0f); }

void AnimatorController::AddFloat(std::string name, float defaultValue) {
    AddParameter(std::move(name), ParameterType::Float, defaultValue);
}

// Returns the new index, or -1 for a duplicate name, which changes nothing. The clip may be null;
// the animator then times the state without posing anything. The first state added becomes the
// default until SetDefaultState picks another.
int AnimatorController::AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed, bool loop) {
    if (FindState(name) >= 0) {
        Log::Warning("AnimatorController '" + controllerName + "': state " + Quoted(name) + " already exists");
        return -1;
    }
    const int hash = NameHash(name);
    stateList.push_back({std::move(name), hash, std::move(clip), speed, loop});
    if (defaultStateIndex < 0) defaultStateIndex = 0;
    return static_cast<int>(stateList.size()) - 1;
}

// The state must have been added already; an unknown name leaves the earlier default in place.
void AnimatorController::SetDefaultState(std::string_view stateName) {
    const int index = FindState(stateName);
    if (index < 0) {
        Log::Warning("AnimatorController '" + controllerName + "': no state " + Quoted(stateName) + " to start in");
        return;
    }
    defaultStateIndex = index;
}

// `from` is a state index or ANY_STATE, and `fromLabel` serves the warning alone. The builder gets
// an index rather than a pointer, because later additions can move the list's elements.
AnimatorController::TransitionBuilder AnimatorController::Connect(int from, std::string_view toState,
                                                                  std::string_view fromLabel) {
    const int to = FindState(toState);
    if (to < 0) {
        Log::Warning("AnimatorController '" + controllerName + "': transition from " + Quoted(fromLabel) +
                     " to unknown state " + Quoted(toState) + " ignored");
        return {this, -1};
    }
    Transition t;
    t.fromState = from;
    t.toState = to;
    transitionList.push_back(std::move(t));
    return {this, static_cast<int>(transitionList.size()) - 1};
}

// The order of calls matters: among transitions from the same state, the animator takes the first
// added whose conditions hold.
AnimatorController::TransitionBuilder AnimatorController::AddTransition(std::string_view fromState,
                                                                        std::string_view toState) {
    const int from = FindState(fromState);
    if (from < 0) {
        Log::Warning("AnimatorController '" + controllerName + "': transition from unknown state " + Quoted(fromState) +
                     " ignored");
        return {this, -1};
    }
    return Connect(from, toState, fromState);
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(std::string_view toState) {
    return Connect(Transition::ANY_STATE, toState, "Any State");
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < stateList.size(); ++i)
        if (stateList[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindStateByHash(int nameHash) const {
    for (size_t i = 0; i < stateList.size(); ++i)
        if (stateList[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// If two names share a hash, the one added first is found.
int AnimatorController::FindParameterByHash(int nameHash) const {
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// The largest clip rather than the sum, since an animator binds the curves of one state at a time.
int AnimatorController::MaxCurveCount() const {
    int most = 0;
    for (const State& s : stateList)
        if (s.clip) most = std::max(most, s.clip->curveCount());
    return most;
}

// Conditions on one transition add up: all must hold. A bad one is still stored, with parameter
// -1, which the animator treats as failing; dropping it would let the transition fire on its
// remaining conditions.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Add(std::string_view name,
                                                                                  ConditionMode mode, float threshold,
                                                                                  ParameterType expected) {
    if (index < 0) return *this;
    Condition condition{controller->FindParameter(name), mode, threshold};
    if (condition.parameter < 0) {
        Log::Warning("AnimatorController '" + controller->controllerName + "': condition on unknown parameter " +
                     Quoted(name) + "; the transition will never be taken");
    } else if (controller->params[static_cast<size_t>(condition.parameter)].type != expected) {
        Log::Warning("AnimatorController '" + controller->controllerName + "': condition on parameter " + Quoted(name) +
                     " of another type; the transition will never be taken");
        condition.parameter = -1;
    }
    controller->transitionList[static_cast<size_t>(index)].conditions.push_back(condition);
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenTrue(std::string_view boolName) {
    return Add(boolName, ConditionMode::If, 0.0f, ParameterType::Bool);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenFalse(std::string_view boolName) {
    return Add(boolName, ConditionMode::IfNot, 0.0f, ParameterType::Bool);
}

// Tests like WhenTrue, but the parameter's trigger type makes the animator set it back to 0 when
// the transition is taken.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::OnTrigger(std::string_view triggerName) {
    return Add(triggerName, ConditionMode::If, 0.0f, ParameterType::Trigger);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenGreater(std::string_view floatName,
                                                                                          float threshold) {
    return Add(floatName, ConditionMode::Greater, threshold, ParameterType::Float);
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::WhenLess(std::string_view floatName,
                                                                                       float threshold) {
    return Add(floatName, ConditionMode::Less, threshold, ParameterType::Float);
}

// Counted in lengths of the source state's clip. In a looping state 0.75 comes round in every
// loop, while 1 or more holds from then on. Without conditions, the exit time alone triggers the
// transition.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(float normalizedTime) {
    if (index < 0) return *this;
    Transition& t = controller->transitionList[static_cast<size_t>(index)];
    t.hasExitTime = true;
    t.exitTime = normalizedTime;
    return *this;
}

// The animator consults this for any-state transitions; one added from a state to itself by name
// is taken regardless.
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::CanTransitionToSelf(bool allowed) {
    if (index < 0) return *this;
    controller->transitionList[static_cast<size_t>(index)].canTransitionToSelf = allowed;
    return *this;
}

}  // namespace engine
