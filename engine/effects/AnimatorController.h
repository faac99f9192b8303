#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationClip;

// A state machine that animators share: parameters, states with their clips, and
// transitions guarded by parameter conditions and an optional exit time. Content builds it
// once in code; the first state added is the one an animator starts in. Transitions switch
// at once (no cross-fade).
class AnimatorController {
public:
    enum class ParameterType { Bool, Trigger, Float };
    // If: a bool is true or a trigger is set; IfNot: a bool is false; Greater/Less: a float
    // against the threshold.
    enum class ConditionMode { If, IfNot, Greater, Less };

    struct Parameter {
        std::string name;
        int nameHash = 0;
        ParameterType type = ParameterType::Bool;
        float defaultValue = 0.0f;
    };
    struct State {
        std::string name;
        int nameHash = 0;
        std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state lasting 1 s
        float speed = 1.0f;
        bool loop = true;
    };
    struct Condition {
        int parameter = -1;  // -1: names a parameter that does not exist, so it never holds
        ConditionMode mode = ConditionMode::If;
        float threshold = 0.0f;
    };
    struct Transition {
        static constexpr int ANY_STATE = -1;
        int fromState = ANY_STATE;
        int toState = 0;
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1.0f;  // in normalized time of the source state
        // Only for transitions from any state: whether it may re-enter the state already playing.
        bool canTransitionToSelf = false;
    };

    // Adds conditions to the transition it was made for.
    class TransitionBuilder {
    public:
        TransitionBuilder(AnimatorController* controller, int index) : controller(controller), index(index) {}
        TransitionBuilder& WhenTrue(std::string_view boolName);
        TransitionBuilder& WhenFalse(std::string_view boolName);
        TransitionBuilder& OnTrigger(std::string_view triggerName);
        TransitionBuilder& WhenGreater(std::string_view floatName, float threshold);
        TransitionBuilder& WhenLess(std::string_view floatName, float threshold);
        // Waits until the source state's normalized time reaches `normalizedTime`; for a
        // looping state below 1 it is the point within each loop.
        TransitionBuilder& ExitTime(float normalizedTime);
        TransitionBuilder& CanTransitionToSelf(bool allowed);

    private:
        TransitionBuilder& Add(std::string_view name, ConditionMode mode, float threshold, ParameterType expected);
        AnimatorController* controller;
        int index;
    };

    explicit AnimatorController(std::string name = "AnimatorController");

    // The handle of a parameter or state name (FNV-1a over its bytes), stable across runs.
    static int NameHash(std::string_view name);

    void AddBool(std::string name, bool defaultValue = false);
    void AddTrigger(std::string name);
    void AddFloat(std::string name, float defaultValue = 0.0f);
    // Returns the state's index; a second state of the same name is refused (-1).
    int AddState(std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1.0f, bool loop = true);
    void SetDefaultState(std::string_view stateName);
    // Transitions are tried in the order added, those from any state first.
    TransitionBuilder AddTransition(std::string_view fromState, std::string_view toState);
    TransitionBuilder AddAnyStateTransition(std::string_view toState);

    const std::string& name() const { return controllerName; }
    const std::vector<Parameter>& parameters() const { return params; }
    const std::vector<State>& states() const { return stateList; }
    const std::vector<Transition>& transitions() const { return transitionList; }
    int defaultState() const { return defaultStateIndex; }
    int FindState(std::string_view stateName) const;
    int FindStateByHash(int nameHash) const;
    int FindParameter(std::string_view parameterName) const;
    int FindParameterByHash(int nameHash) const;
    // The most curves any state's clip has: animators size their target lists once from it.
    int MaxCurveCount() const;

private:
    TransitionBuilder Connect(int from, std::string_view toState, std::string_view fromLabel);
    void AddParameter(std::string name, ParameterType type, float defaultValue);

    std::string controllerName;
    std::vector<Parameter> params;
    std::vector<State> stateList;
    std::vector<Transition> transitionList;
    int defaultStateIndex = -1;
};

}  // namespace engine
