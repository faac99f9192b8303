#pragma once

namespace engine {

// An engine service with work in some phases of the frame (see Runtime::Frame). Each
// hook runs once per frame at its phase, in the order of the systems' slots (SystemOrder).
class FrameSystem {
public:
    virtual ~FrameSystem() = default;
    // Phase 1: read platform events (pointer, keys, focus, quit).
    virtual void OnPlatformEvents() {}
    // Phase 3, after FixedUpdate, once per fixed step.
    virtual void OnFixedStep(float /*fixedDeltaSec*/) {}
    // Phase 5: tweens.
    virtual void OnTweens(float /*scaledDeltaSec*/, float /*unscaledDeltaSec*/) {}
    // Phase 7, after LateUpdate: animators, particles, trails.
    virtual void OnAdvance(float /*scaledDeltaSec*/, float /*unscaledDeltaSec*/) {}
    // Phase 8.
    virtual void OnRender() {}
    // Phase 9, after deferred destruction and any scene load.
    virtual void OnFrameEnd() {}
    // Before a scene's objects are deleted by a load.
    virtual void OnSceneUnloading() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The system is short of memory: drop what can be rebuilt when next needed.
    virtual void OnLowMemory() {}
    virtual void OnApplicationQuit() {}
};

}  // namespace engine
