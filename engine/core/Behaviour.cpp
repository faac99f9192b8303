/*
 * Holds a component's enabled flag and its table of methods callable by name, and passes routines
 * and delayed calls to the current Runtime. Without a Runtime those requests do nothing, and
 * StartCoroutine returns an empty handle.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Behaviour::~Behaviour() {
    // The Runtime must drop its references before this object's memory goes; at shutdown there may
    // be no Runtime left to tell.
    if (Runtime* runtime = Runtime::Current()) runtime->ForgetBehaviour(this);
}

// isEnabled records what was asked for, enabledState whether the behaviour is between OnEnable and
// OnDisable. Before Awake, or on an inactive object, only the request is stored. Comparing the two
// below keeps either hook from running twice in a row.
void Behaviour::SetEnabled(bool value) {
    if (isEnabled == value) return;
    isEnabled = value;
    Runtime* runtime = Runtime::Current();
    if (!runtime || !awoken || !gameObject()->activeInHierarchy()) return;
    if (value && !enabledState)
        runtime->EnableBehaviour(this);
    else if (!value && enabledState)
        runtime->DisableBehaviour(this);
}

bool Behaviour::isActiveAndEnabled() const { return enabledState; }

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return {};
    if (!gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
        return {};
    }
    return runtime->Routines().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    if (Runtime* runtime = Runtime::Current()) runtime->Routines().Stop(handle);
}

void Behaviour::StopAllCoroutines() {
    if (Runtime* runtime = Runtime::Current()) runtime->Routines().StopAll(this);
}

// Binding a name again replaces its function in place, so each name has one entry.
void Behaviour::BindMethod(const std::string& methodName, std::function<void()> method) {
    for (auto& [n, fn] : methods) {
        if (n == methodName) {
            fn = std::move(method);
            return;
        }
    }
    methods.emplace_back(methodName, std::move(method));
}

bool Behaviour::CallMethod(const std::string& methodName) {
    for (auto& [n, fn] : methods) {
        if (n == methodName) {
            fn();
            return true;
        }
    }
    return false;
}

bool Behaviour::HasMethod(const std::string& methodName) const {
    for (const auto& entry : methods)
        if (entry.first == methodName) return true;
    return false;
}

void Behaviour::Invoke(const std::string& methodName, float delaySec) {
    // The negative rate stands where InvokeRepeating passes its interval.
    if (Runtime* runtime = Runtime::Current()) runtime->AddInvoke(this, methodName, delaySec, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float delaySec, float repeatRateSec) {
    if (Runtime* runtime = Runtime::Current()) runtime->AddInvoke(this, methodName, delaySec, repeatRateSec);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    // A pointer to the name cancels that method's calls; the overload below passes null to name
    // none in particular.
    if (Runtime* runtime = Runtime::Current()) runtime->CancelInvoke(this, &methodName);
}

void Behaviour::CancelInvoke() {
    if (Runtime* runtime = Runtime::Current()) runtime->CancelInvoke(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->IsInvoking(this, methodName);
}

}  // namespace engine
