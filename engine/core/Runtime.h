#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SystemOrder.h"
#include "engine/core/Time.h"

namespace engine {

class AsyncOperation;
class Behaviour;
class FrameSystem;
class GameObject;
class Scene;

// Owns the loaded scenes and runs the frame. One Runtime exists at a time (the game's,
// or a test's); Runtime::Current() reaches it.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // One frame, given the unscaled seconds since the previous one.
    void Frame(double unscaledDeltaSec);

    // Systems run in the order of their slots (see SystemOrder), those of one slot in the order
    // they were added. Adding or removing one during a phase neither skips nor repeats another.
    void AddSystem(FrameSystem* system, SystemOrder order);
    void RemoveSystem(FrameSystem* system);

    // Application focus: OnApplicationPause on every active behaviour and system.
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return isPaused; }
    // The phone's background: entering it pauses the application, and while there a frame
    // reads platform events only (so the way back can arrive), with no game time, update,
    // tween, routine, delayed call or render: every timer holds. Coming back releases the pause.
    void SetInBackground(bool inBackground);
    bool inBackground() const { return isInBackground; }
    // The system is short of memory: OnLowMemory on every system, then lowMemory. Caches drop
    // what they can rebuild when it is next needed.
    void LowMemory();
    Event<> lowMemory;
    // OnApplicationQuit everywhere, then the loop should end.
    void Quit();
    bool quitRequested() const { return quitFlag; }
    // Everything saved state needs when the application pauses or quits.
    Event<bool> applicationPauseChanged;
    Event<> applicationQuitting;

    RoutineScheduler& Routines() { return routines; }

    // Scenes (used by SceneManager).
    Scene* ActiveScene() const { return activeScene; }
    Scene* PersistentScene();
    const std::vector<Scene*>& LoadedScenes() const { return loadedSceneList; }

    // Building a template or a scene: Awake and OnEnable wait until the whole batch exists.
    void BeginActivationBatch();
    void EndActivationBatch();
    bool InActivationBatch() const { return batchDepth > 0; }

    // Hooks for GameObject and Behaviour.
    void EnableBehaviour(Behaviour* behaviour);
    void DisableBehaviour(Behaviour* behaviour);
    void QueueForActivation(Behaviour* behaviour);
    void QueueDestroy(GameObject* object, float delaySec);
    void QueueDestroy(class Component* component);
    void ForgetBehaviour(Behaviour* behaviour);

    // Delayed calls by name.
    void AddInvoke(Behaviour* owner, const std::string& method, float delaySec, float repeatSec);
    void CancelInvoke(const Behaviour* owner, const std::string* method);
    bool IsInvoking(const Behaviour* owner, const std::string& method) const;

    // A scene load requested now takes effect at the end of this frame.
    void RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation);
    Event<Scene*, Scene*> activeSceneChanged;
    Event<Scene*> sceneLoaded;
    Event<Scene*> sceneUnloaded;

    // Destroys every object of every scene now (shutdown, tests).
    void UnloadAll();

    int EnabledBehaviourCount() const;

private:
    struct Invocation {
        Behaviour* owner;
        std::string method;
        ElapsedTimer timer;
        float repeatSec;
        long long createdFrame;
        bool dead;
    };
    struct PendingDestroy {
        std::shared_ptr<struct ObjectLife> life;
        ElapsedTimer timer;
        bool isComponent;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
        long long requestFrame;
    };

    void FixedSteps(float scaledDelta);
    void StartAndUpdate();
    void RunInvokes();
    void LateUpdateAll();
    void FlushDestroyed(float scaledDelta);
    void ProcessSceneLoads();
    void LoadSceneNow(int buildIndex);
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(class Component* component);
    void TeardownSubtree(GameObject* object);
    void CompactBehaviours();
    void RebuildSceneList();
    void ActivateQueued();
    template <typename Hook>
    void EachSystem(Hook hook);

    RoutineScheduler routines;
    std::vector<FrameSystem*> systems;      // sorted by systemOrders
    std::vector<SystemOrder> systemOrders;  // each system's slot, at the system's index
    std::vector<size_t*> systemCursors;     // the index of every walk over the systems under way
    std::vector<Behaviour*> behaviours;     // enabled ones; null where one was disabled mid-frame
    bool behavioursHoles = false;
    std::vector<Behaviour*> startQueue;
    std::vector<Behaviour*> activationQueue;
    int batchDepth = 0;
    std::vector<Invocation> invocations;
    std::vector<PendingDestroy> destroyQueue;
    std::vector<PendingLoad> pendingLoads;
    float fixedAccumulator = 0.0f;

    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    std::vector<Scene*> loadedSceneList;
    bool isPaused = false;
    bool isInBackground = false;
    bool quitFlag = false;
    Runtime* previous = nullptr;
};

}  // namespace engine
