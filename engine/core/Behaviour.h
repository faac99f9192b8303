#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

// A component with `enabled` and the lifecycle hooks. The engine calls the hooks in
// this order: Awake once when the object first becomes active (after the whole
// template or scene it belongs to was built); OnEnable each time it becomes active and
// enabled; Start once, before its first Update; then every frame FixedUpdate (per fixed
// step), Update, LateUpdate; OnDisable when deactivated or disabled; OnDestroy once,
// before it is deleted at the end of the frame (only if it had awoken).
class Behaviour : public Component {
public:
    ~Behaviour() override;

    // Once, on first activation; every component of the template already exists.
    virtual void Awake() {}
    // Each time the behaviour becomes active and enabled.
    virtual void OnEnable() {}
    // Once, in the frame phase before Update, the first frame it is active and enabled.
    virtual void Start() {}
    // Each fixed step of 0.02 s of game time, before physics.
    virtual void FixedUpdate() {}
    // Every frame, after Start.
    virtual void Update() {}
    // Every frame, after tweens and timed routines.
    virtual void LateUpdate() {}
    // When it stops being active and enabled; its object's routines are stopped first.
    virtual void OnDisable() {}
    // Once, before deletion at the end of the frame.
    virtual void OnDestroy() {}
    // When the application goes to the background (true) or returns (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    bool enabled() const { return isEnabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Timed routines: the routine runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Methods callable by name: delayed calls, animation events, SendMessage.
    void BindMethod(const std::string& methodName, std::function<void()> method);
    template <typename T>
    void BindMethod(const std::string& methodName, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        BindMethod(methodName, [self, method] { (self->*method)(); });
    }
    bool CallMethod(const std::string& methodName);
    bool HasMethod(const std::string& methodName) const;

    void Invoke(const std::string& methodName, float delaySec);
    void InvokeRepeating(const std::string& methodName, float delaySec, float repeatRateSec);
    void CancelInvoke(const std::string& methodName);
    void CancelInvoke();
    bool IsInvoking(const std::string& methodName) const;

protected:
    Behaviour() = default;

private:
    friend class GameObject;
    friend class Runtime;

    bool isEnabled = true;
    bool awoken = false;
    bool enabledState = false;  // between OnEnable and OnDisable
    bool started = false;
    bool startQueued = false;
    bool batchPending = false;  // built in an activation batch that has not finished
    int updateSlot = -1;
    std::vector<std::pair<std::string, std::function<void()>>> methods;
};

}  // namespace engine

#include "engine/core/GameObject.h"
