#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {
Runtime* current = nullptr;
constexpr int MAX_FIXED_STEPS_PER_FRAME = 17;  // 1/3 s cap over 0.02 s steps, plus rounding
}  // namespace

Runtime* Runtime::Current() { return current; }

Runtime::Runtime() : previous(current) {
    current = this;
    Time::state = Time::State{};
    scenes.push_back(std::make_unique<Scene>("Untitled", -1));
    activeScene = scenes.back().get();
    RebuildSceneList();
}

Runtime::~Runtime() {
    UnloadAll();
    current = previous;
}

void Runtime::AddSystem(FrameSystem* system, SystemOrder order) {
    if (std::find(systems.begin(), systems.end(), system) != systems.end()) return;
    const auto at = std::upper_bound(systemOrders.begin(), systemOrders.end(), order);
    const size_t index = static_cast<size_t>(at - systemOrders.begin());
    systemOrders.insert(at, order);
    systems.insert(systems.begin() + static_cast<std::ptrdiff_t>(index), system);
    // A walk that is past the new place moves with the system it is at.
    for (size_t* cursor : systemCursors)
        if (index <= *cursor) ++*cursor;
}

void Runtime::RemoveSystem(FrameSystem* system) {
    const auto at = std::find(systems.begin(), systems.end(), system);
    if (at == systems.end()) return;
    const size_t index = static_cast<size_t>(at - systems.begin());
    systems.erase(at);
    systemOrders.erase(systemOrders.begin() + static_cast<std::ptrdiff_t>(index));
    // A walk at or past the removed one steps back, so its next step is the system that moved up.
    for (size_t* cursor : systemCursors)
        if (index <= *cursor) --*cursor;  // wraps below zero and back on the walk's next step
}

// Calls the hook on each system in order; the walk's index is kept where AddSystem and
// RemoveSystem can move it, and hooks may start walks of their own (a pause from an event).
template <typename Hook>
void Runtime::EachSystem(Hook hook) {
    size_t i = 0;
    systemCursors.push_back(&i);
    for (; i < systems.size(); ++i) hook(*systems[i]);
    systemCursors.pop_back();
}

// The frame, phase by phase. Everything the game does happens inside one of these steps,
// on this one thread, in this order.
void Runtime::Frame(double unscaledDeltaSec) {
    // 1. Platform events: pointer, keys, focus, quit.
    EachSystem([&](FrameSystem& system) { system.OnPlatformEvents(); });
    if (isInBackground) {
        // Only real time passes; what waits on it (a script's wait) still sees the frame.
        Time::state.unscaledDeltaTime = static_cast<float>(unscaledDeltaSec < 0.0 ? 0.0 : unscaledDeltaSec);
        Time::state.deltaTime = 0.0f;
        Time::state.realtime += unscaledDeltaSec;
        return;
    }

    // 2. Time. The cap keeps a long stall (a breakpoint, a load) from becoming one huge step.
    Time::State& t = Time::state;
    const float unscaled = static_cast<float>(unscaledDeltaSec < 0.0 ? 0.0 : unscaledDeltaSec);
    const float scaled = std::min(unscaled, Time::MAXIMUM_DELTA_TIME) * t.timeScale;
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = scaled;
    t.unscaledTime += unscaled;
    t.time += scaled;
    t.realtime += unscaledDeltaSec;
    t.frameCount += 1;
    routines.BeginFrame(t.frameCount);

    // 3. Fixed steps from the accumulator, then physics.
    FixedSteps(scaled);

    // 4. Start for behaviours that have not started, then Update.
    StartAndUpdate();

    // 5. Tweens (before routines: a tween and a wait of the same length end in the same
    //    frame, the tween's completion first).
    EachSystem([&](FrameSystem& system) { system.OnTweens(scaled, unscaled); });

    // 6. Timed routines whose wait is over; delayed calls that are due.
    routines.Resume();
    RunInvokes();

    // 7. LateUpdate; animators, particles and trails advance.
    LateUpdateAll();
    EachSystem([&](FrameSystem& system) { system.OnAdvance(scaled, unscaled); });

    // 8. Render.
    EachSystem([&](FrameSystem& system) { system.OnRender(); });

    // 9. Deferred destruction last, so that nothing deleted is touched by a phase above;
    //    then a requested scene load takes effect.
    FlushDestroyed(scaled);
    ProcessSceneLoads();
    CompactBehaviours();
    EachSystem([&](FrameSystem& system) { system.OnFrameEnd(); });
}

void Runtime::FixedSteps(float scaledDelta) {
    fixedAccumulator += scaledDelta;
    int steps = 0;
    // A little slack so 0.02 s frames do not drift into skipped steps through rounding.
    while (fixedAccumulator >= Time::FIXED_DELTA_TIME - 1e-6f && steps < MAX_FIXED_STEPS_PER_FRAME) {
        fixedAccumulator -= Time::FIXED_DELTA_TIME;
        ++steps;
        Time::state.inFixedStep = true;
        const size_t count = behaviours.size();
        for (size_t i = 0; i < count; ++i) {
            Behaviour* b = behaviours[i];
            if (b && b->started) b->FixedUpdate();
        }
        EachSystem([&](FrameSystem& system) { system.OnFixedStep(Time::FIXED_DELTA_TIME); });
        Time::state.inFixedStep = false;
    }
    if (fixedAccumulator < 0.0f) fixedAccumulator = 0.0f;
}

void Runtime::StartAndUpdate() {
    // Start may enable more behaviours; they start here too.
    for (size_t i = 0; i < startQueue.size(); ++i) {
        Behaviour* b = startQueue[i];
        if (!b) continue;
        b->startQueued = false;
        if (b->started || !b->enabledState) continue;
        b->started = true;
        b->Start();
    }
    startQueue.clear();

    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started) b->Update();
    }
}

void Runtime::LateUpdateAll() {
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours[i];
        if (b && b->started) b->LateUpdate();
    }
}

void Runtime::EnableBehaviour(Behaviour* b) {
    b->enabledState = true;
    b->updateSlot = static_cast<int>(behaviours.size());
    behaviours.push_back(b);
    if (!b->started && !b->startQueued) {
        b->startQueued = true;
        startQueue.push_back(b);
    }
    b->OnEnable();
}

void Runtime::DisableBehaviour(Behaviour* b) {
    b->enabledState = false;
    if (b->updateSlot >= 0 && b->updateSlot < static_cast<int>(behaviours.size()) &&
        behaviours[static_cast<size_t>(b->updateSlot)] == b) {
        behaviours[static_cast<size_t>(b->updateSlot)] = nullptr;
        behavioursHoles = true;
    }
    b->updateSlot = -1;
    b->OnDisable();
}

void Runtime::ForgetBehaviour(Behaviour* b) {
    routines.StopAll(b);
    CancelInvoke(b, nullptr);
    if (b->updateSlot >= 0 && b->updateSlot < static_cast<int>(behaviours.size()) &&
        behaviours[static_cast<size_t>(b->updateSlot)] == b) {
        behaviours[static_cast<size_t>(b->updateSlot)] = nullptr;
        behavioursHoles = true;
    }
    std::replace(startQueue.begin(), startQueue.end(), b, static_cast<Behaviour*>(nullptr));
    std::replace(activationQueue.begin(), activationQueue.end(), b, static_cast<Behaviour*>(nullptr));
}

void Runtime::CompactBehaviours() {
    if (!behavioursHoles) return;
    std::erase(behaviours, nullptr);
    for (size_t i = 0; i < behaviours.size(); ++i) behaviours[i]->updateSlot = static_cast<int>(i);
    behavioursHoles = false;
}

int Runtime::EnabledBehaviourCount() const {
    return static_cast<int>(std::count_if(behaviours.begin(), behaviours.end(), [](Behaviour* b) { return b; }));
}

void Runtime::BeginActivationBatch() { ++batchDepth; }

void Runtime::EndActivationBatch() {
    if (--batchDepth > 0) return;
    ActivateQueued();
}

void Runtime::QueueForActivation(Behaviour* b) {
    b->batchPending = true;
    activationQueue.push_back(b);
}

void Runtime::ActivateQueued() {
    // Awake and OnEnable per behaviour, in the order the components were added.
    std::vector<Behaviour*> queue;
    queue.swap(activationQueue);
    for (Behaviour* b : queue)
        if (b) b->batchPending = false;
    for (Behaviour* b : queue) {
        if (!b || b->IsMarkedForDestroy() || !b->gameObject()->activeInHierarchy()) continue;
        if (!b->awoken) {
            b->awoken = true;
            b->Awake();
        }
        if (b->isEnabled && !b->enabledState && b->gameObject()->activeInHierarchy()) EnableBehaviour(b);
    }
}

void Runtime::AddInvoke(Behaviour* owner, const std::string& method, float delaySec, float repeatSec) {
    Invocation inv{owner, method, ElapsedTimer{delaySec, 0.0f}, repeatSec, Time::frameCount(), false};
    invocations.push_back(std::move(inv));
}

void Runtime::CancelInvoke(const Behaviour* owner, const std::string* method) {
    for (Invocation& inv : invocations)
        if (inv.owner == owner && (!method || inv.method == *method)) inv.dead = true;
}

bool Runtime::IsInvoking(const Behaviour* owner, const std::string& method) const {
    for (const Invocation& inv : invocations)
        if (!inv.dead && inv.owner == owner && inv.method == method) return true;
    return false;
}

void Runtime::RunInvokes() {
    const size_t count = invocations.size();
    for (size_t i = 0; i < count; ++i) {
        if (invocations[i].dead || invocations[i].createdFrame >= Time::frameCount()) continue;
        if (!invocations[i].timer.Advance(Time::deltaTime())) continue;
        Behaviour* owner = invocations[i].owner;
        const std::string method = invocations[i].method;
        if (invocations[i].repeatSec > 0.0f) {
            invocations[i].timer = ElapsedTimer{invocations[i].repeatSec, 0.0f};
        } else {
            invocations[i].dead = true;
        }
        if (!owner->CallMethod(method))
            Log::Warning("Trying to Invoke method: " + owner->ClassName() + "." + method + " couldn't be called.");
    }
    std::erase_if(invocations, [](const Invocation& inv) { return inv.dead; });
}

void Runtime::QueueDestroy(GameObject* object, float delaySec) {
    if (object->markedForDestroy) return;
    if (delaySec <= 0.0f) object->markedForDestroy = true;
    destroyQueue.push_back({object->Life(), ElapsedTimer{delaySec, 0.0f}, false});
}

void Runtime::QueueDestroy(Component* component) {
    if (component->IsMarkedForDestroy()) return;
    component->markedForDestroy = true;
    destroyQueue.push_back({component->Life(), ElapsedTimer{0.0f, 0.0f}, true});
}

void Runtime::FlushDestroyed(float scaledDelta) {
    std::vector<PendingDestroy> due;
    for (PendingDestroy& p : destroyQueue) {
        if (!p.life->target) continue;
        if (p.timer.durationSec <= 0.0f || p.timer.Advance(scaledDelta)) due.push_back(p);
    }
    std::erase_if(destroyQueue, [](const PendingDestroy& p) {
        return !p.life->target || p.timer.durationSec <= 0.0f || p.timer.Done();
    });
    for (PendingDestroy& p : due) {
        if (!p.life->target) continue;  // went with a parent destroyed before it
        if (p.isComponent)
            DestroyComponentNow(static_cast<Component*>(p.life->target));
        else
            DestroyNow(static_cast<GameObject*>(p.life->target));
    }
}

void Runtime::TeardownSubtree(GameObject* object) {
    object->markedForDestroy = true;
    for (size_t i = 0; i < object->components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object->components[i].get());
        if (!b) continue;
        routines.StopAll(b);
        if (b->enabledState) DisableBehaviour(b);
    }
    for (size_t i = 0; i < object->children.size(); ++i) TeardownSubtree(object->children[i].get());
    for (size_t i = 0; i < object->components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object->components[i].get());
        if (b && b->awoken) {
            b->awoken = false;
            b->OnDestroy();
        }
    }
}

void Runtime::DestroyNow(GameObject* object) {
    Ref<GameObject> guard(object);
    TeardownSubtree(object);
    if (!guard) return;
    auto& siblings = object->Siblings();
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == object) {
            std::unique_ptr<GameObject> doomed = std::move(*it);
            siblings.erase(it);
            return;  // deleted here, children and components with it
        }
    }
}

void Runtime::DestroyComponentNow(Component* component) {
    GameObject* owner = component->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        routines.StopAll(b);
        if (b->enabledState) DisableBehaviour(b);
        if (b->awoken) b->OnDestroy();
    }
    auto& list = owner->components;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            return;
        }
    }
}

Scene* Runtime::PersistentScene() {
    if (!persistentScene) {
        scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1));
        persistentScene = scenes.back().get();
        RebuildSceneList();
    }
    return persistentScene;
}

void Runtime::RebuildSceneList() {
    loadedSceneList.clear();
    if (activeScene) loadedSceneList.push_back(activeScene);
    for (auto& s : scenes)
        if (s.get() != activeScene && s.get() != persistentScene) loadedSceneList.push_back(s.get());
    if (persistentScene) loadedSceneList.push_back(persistentScene);
}

void Runtime::RequestSceneLoad(int buildIndex, std::shared_ptr<AsyncOperation> operation) {
    pendingLoads.push_back({buildIndex, std::move(operation), Time::frameCount()});
}

void Runtime::ProcessSceneLoads() {
    // Immediate loads happen now; background ones reach 0.9 a frame after the request and
    // wait there until their activation is allowed. One load at a time, in request order.
    while (!pendingLoads.empty()) {
        PendingLoad& load = pendingLoads.front();
        if (load.operation) {
            if (load.requestFrame >= Time::frameCount() && load.operation->progress() < 0.9f) {
                load.operation->SetProgress(0.45f);
                return;
            }
            load.operation->SetProgress(0.9f);
            if (!load.operation->allowSceneActivation) return;
        }
        PendingLoad taken = std::move(load);
        pendingLoads.erase(pendingLoads.begin());
        LoadSceneNow(taken.buildIndex);
        if (taken.operation) taken.operation->Complete();
    }
}

void Runtime::LoadSceneNow(int buildIndex) {
    const SceneManager::Builder* builder = SceneManager::BuilderOf(buildIndex);
    if (!builder) {
        Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) +
                   ": it is not in the build list");
        return;
    }
    EachSystem([&](FrameSystem& system) { system.OnSceneUnloading(); });
    // Unload every scene but the persistent one.
    for (auto& scene : scenes) {
        if (scene.get() == persistentScene) continue;
        while (!scene->roots.empty()) DestroyNow(scene->roots.back().get());
        scene->loaded = false;
        sceneUnloaded.Raise(scene.get());
    }
    std::erase_if(scenes, [this](const std::unique_ptr<Scene>& s) { return s.get() != persistentScene; });
    scenes.push_back(std::make_unique<Scene>(SceneManager::NameOf(buildIndex), buildIndex));
    activeScene = scenes.back().get();
    RebuildSceneList();

    BeginActivationBatch();
    (*builder)(*activeScene);
    EndActivationBatch();

    activeSceneChanged.Raise(nullptr, activeScene);
    sceneLoaded.Raise(activeScene);
}

void Runtime::SetApplicationPaused(bool paused) {
    if (paused == isPaused) return;
    isPaused = paused;
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours[i]) b->OnApplicationPause(paused);
    EachSystem([&](FrameSystem& system) { system.OnApplicationPause(paused); });
    applicationPauseChanged.Raise(paused);
}

void Runtime::SetInBackground(bool inBackground) {
    if (inBackground == isInBackground) return;
    if (inBackground) {
        SetApplicationPaused(true);
        isInBackground = true;
        Log::Info("Application: entered the background");
    } else {
        isInBackground = false;
        Log::Info("Application: back in the foreground");
        SetApplicationPaused(false);
    }
}

void Runtime::LowMemory() {
    Log::Info("Application: low memory; caches dropped");
    EachSystem([&](FrameSystem& system) { system.OnLowMemory(); });
    lowMemory.Raise();
}

void Runtime::Quit() {
    if (quitFlag) return;
    quitFlag = true;
    const size_t count = behaviours.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = behaviours[i]) b->OnApplicationQuit();
    EachSystem([&](FrameSystem& system) { system.OnApplicationQuit(); });
    applicationQuitting.Raise();
}

void Runtime::UnloadAll() {
    for (auto& scene : scenes)
        while (!scene->roots.empty()) DestroyNow(scene->roots.back().get());
    destroyQueue.clear();
    pendingLoads.clear();
}

}  // namespace engine
