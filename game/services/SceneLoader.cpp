/*
 * Changes scenes behind a fade panel, an animation or nothing, and tells listeners when a scene is
 * left, changed or opened. The static operations check for a loader and a scene in the build, fire
 * the leave events for currentScene, then hand the actual load as a callback to FadePanel or
 * FadeAnimation, or run it directly. Leave events must fire before currentScene is updated, since
 * they are looked up by its name. Open events come from the runtime's activeSceneChanged, which
 * the loader joins in Loading1st. The current scene and the progress event are static and outlive
 * a loader; the callbacks registered per scene belong to the loader.
 */
#include "game/services/SceneLoader.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/Animator.h"
#include "engine/ui/Image.h"
#include "tween/Tweens.h"

using namespace engine;

namespace game {

SceneLoader* SceneLoader::instance = nullptr;
Scenes SceneLoader::currentScene = Scenes::Init;
Event<float> SceneLoader::onAsyncLoadProgressChanged;

namespace {

Event<> noLoaderEvent;

// Callers must stop on null; the operation name is there to show in the log which call came
// without a loader.
SceneLoader* Loader(const char* operation) {
    if (!SceneLoader::instance) Log::Error(std::string("SceneLoader: ") + operation + " needs a scene loader");
    return SceneLoader::instance;
}

// An unknown scene is refused before anything changes, so the current scene goes on.
bool InBuild(Scenes scene, const char* operation) {
    const std::string name = SceneNameOf(scene);
    if (!name.empty() && SceneManager::IndexOf(name) >= 0) return true;
    Log::Error(std::string("SceneLoader: ") + operation + ": scene " + std::to_string(static_cast<int>(scene)) +
               " is not in the build");
    return false;
}

void SetPanelAlpha(Image* panel, float alpha) {
    Color color = panel->color();
    color.a = alpha;
    panel->SetColor(color);
}

}  // namespace

void SceneLoader::Awake() {
    // Init loaded again (the reset) makes a new loader: it takes over, and the earlier one goes
    // with its fade panels, so loaders do not pile up one per reset.
    if (instance && instance != this) Object::Destroy(instance->gameObject());
    // Set before the delayed first load, because Loading1st goes through static operations that
    // look the loader up here.
    instance = this;
    // The loader has to survive the loads it starts: its coroutines, fade panel and event lists
    // are still needed in the next scene.
    SceneManager::DontDestroyOnLoad(gameObject());
    BindMethod("Loading1st", &SceneLoader::Loading1st);
    Invoke("Loading1st", FIRST_LOAD_DELAY_SEC);
}

void SceneLoader::OnDestroy() {
    // A handler of 0 means Loading1st has not subscribed yet, so there is nothing to remove.
    if (activeSceneHandler != 0)
        if (Runtime* runtime = Runtime::Current()) runtime->activeSceneChanged.Remove(activeSceneHandler);
    activeSceneHandler = 0;
    // A replaced loader can be destroyed after its successor took over; the check keeps it from
    // clearing the successor's entry.
    if (instance == this) instance = nullptr;
}

void SceneLoader::ResetForTests() {
    currentScene = Scenes::Init;
    onAsyncLoadProgressChanged.Clear();
}

Scenes SceneLoader::PrevScene() { return instance ? instance->prevScene : Scenes::Init; }

Event<>& SceneLoader::OnSceneChanged() {
    if (!instance) {
        // Without a loader callers still get a valid event, but it is emptied on each request, so
        // handlers added to it do not pile up or carry over to a later loader.
        noLoaderEvent.Clear();
        return noLoaderEvent;
    }
    return instance->onSceneChanged;
}

void SceneLoader::Loading1st() {
    if (Runtime* runtime = Runtime::Current())
        activeSceneHandler = runtime->activeSceneChanged.Add(this, &SceneLoader::OnActiveSceneChanged);
    // Init as the loading scene means that none is used, and the first scene is then loaded
    // directly with a fade.
    if (loadingScene != Scenes::Init)
        LoadSceneWithLoadingScene(firstScene, loadingScene);
    else
        LoadScene(firstScene, SceneTransition::Fade);
}

void SceneLoader::OnActiveSceneChanged(Scene* /*previous*/, Scene* next) {
    Fire(sceneOpenEvents, next ? next->name() : std::string());
}

// Runs the callbacks registered for one scene name, the latest registered first. With entries 0, 1
// and 2, erasing 2 leaves 0 and 1 where the walk expects them.
void SceneLoader::Fire(std::vector<SceneEvent>& events, const std::string& sceneName) {
    // Last to first, so a call-once entry can be removed as the walk passes it.
    const size_t count = events.size();
    for (size_t i = count; i-- > 0;) {
        // A callback may itself shrink the list, for instance by starting another load, so the
        // index is checked again on each step.
        if (i >= events.size() || events[i].scene != sceneName) continue;
        // Copied before the erase, which destroys the entry, and before the call, which may add
        // entries and move the list's storage.
        SceneCallback callback = events[i].callback;
        if (events[i].callOnce) events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        if (callback) callback();
    }
}

void SceneLoader::FireLeaveEvents() { Fire(sceneLeaveEvents, SceneNameOf(currentScene)); }

// The moment onSceneChanged is raised depends on the transition: at once for Animation and None,
// but for Fade only when the panel is opaque.
void SceneLoader::LoadScene(Scenes scene, SceneTransition transition) {
    SceneLoader* self = Loader("LoadScene");
    if (!self || !InBuild(scene, "LoadScene")) return;
    self->FireLeaveEvents();
    const std::string name = SceneNameOf(scene);
    switch (transition) {
        case SceneTransition::Animation:
            self->onSceneChanged.Raise();
            FadeAnimation([name] { SceneManager::LoadScene(name); });
            break;
        case SceneTransition::Fade: {
            // The loader may be gone by the time the fade ends, so the callback holds a Ref and
            // checks it instead of keeping the raw pointer.
            Ref<SceneLoader> loader(self);
            FadePanel([loader, name] {
                // Tweens of the old scene end here, while the panel covers it. FadePanel starts
                // its second fade after this callback returns, so that one is not among those
                // killed.
                tween::Tweens::KillAll();
                if (SceneLoader* l = loader.Get()) l->onSceneChanged.Raise();
                SceneManager::LoadScene(name);
            });
            break;
        }
        case SceneTransition::None:
            self->onSceneChanged.Raise();
            SceneManager::LoadScene(name);
            break;
    }
    // Reached without waiting for the transition: during a fade, currentScene already names the
    // scene to come.
    self->prevScene = currentScene;
    currentScene = scene;
}

// Leaves prevScene and currentScene as they are, and raises onSceneChanged before the transition
// starts, whichever one is chosen.
void SceneLoader::ReloadScene(SceneTransition transition) {
    SceneLoader* self = Loader("ReloadScene");
    if (!self || !InBuild(currentScene, "ReloadScene")) return;
    const std::string name = SceneNameOf(currentScene);
    self->FireLeaveEvents();
    self->onSceneChanged.Raise();
    switch (transition) {
        case SceneTransition::Animation: FadeAnimation([name] { SceneManager::LoadScene(name); }); break;
        case SceneTransition::Fade: FadePanel([name] { SceneManager::LoadScene(name); }); break;
        case SceneTransition::None: SceneManager::LoadScene(name); break;
    }
}

void SceneLoader::LoadSceneWithLoadingScene(Scenes scene, Scenes loadingScene) {
    SceneLoader* self = Loader("LoadSceneWithLoadingScene");
    // Both scenes are checked up front, so a missing target is refused before the loading scene
    // replaces the current one.
    if (!self || !InBuild(scene, "LoadSceneWithLoadingScene") || !InBuild(loadingScene, "LoadSceneWithLoadingScene"))
        return;
    self->FireLeaveEvents();
    self->StartCoroutine(self->LoadWithLoadingScene(scene, loadingScene));
}

Routine SceneLoader::LoadWithLoadingScene(Scenes scene, Scenes loading) {
    SceneManager::LoadScene(SceneNameOf(loading));
    co_await WaitForSeconds{LOADING_SCENE_WAIT_SEC};
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(SceneNameOf(scene));
    // Ends with the loading scene still open and prevScene and currentScene unchanged.
    if (!operation) co_return;
    // Holds the loaded scene back until the fade panel is opaque; the callback passed to FadePanel
    // below lets it in.
    operation->allowSceneActivation = false;
    while (operation->progress() < 0.9f) {
        // Progress is scaled so that 0.9, where the wait ends, counts as full: 0.45 is reported as
        // 0.5.
        if (!onAsyncLoadProgressChanged.Empty())
            onAsyncLoadProgressChanged.Raise(std::clamp(operation->progress() / 0.9f, 0.0f, 1.0f));
        co_await NextFrame{};
    }
    // The callback shares ownership of the operation, which keeps it alive after this coroutine
    // has finished.
    FadePanel([operation] { operation->allowSceneActivation = true; });
    prevScene = currentScene;
    currentScene = scene;
}

// Stored under the scene's name, since OnActiveSceneChanged compares names. Without a loader the
// callback is dropped and an error logged.
void SceneLoader::OnSceneOpened(Scenes scene, SceneCallback callback, bool callOnce) {
    if (SceneLoader* self = Loader("OnSceneOpened"))
        self->sceneOpenEvents.push_back({SceneNameOf(scene), std::move(callback), callOnce});
}

void SceneLoader::OnSceneLeave(Scenes scene, SceneCallback callback, bool callOnce) {
    if (SceneLoader* self = Loader("OnSceneLeave"))
        self->sceneLeaveEvents.push_back({SceneNameOf(scene), std::move(callback), callOnce});
}

void SceneLoader::HideFadePanel() {
    SceneLoader* self = Loader("HideFadePanel");
    if (!self) return;
    if (Image* panel = self->fadePanel.Get()) {
        SetPanelAlpha(panel, 0.0f);
        panel->SetRaycastTarget(false);
        panel->gameObject()->SetActive(false);
    }
}

// Fades the panel in, runs the callback while it is opaque, then fades it out. Without a panel the
// callback runs at once, so the scene change still happens.
void SceneLoader::FadePanel(SceneCallback callback) {
    SceneLoader* self = Loader("FadePanel");
    Image* panel = self ? self->fadePanel.Get() : nullptr;
    if (!panel) {
        if (self) Log::Warning("SceneLoader: no fade panel, changing scene without a fade");
        if (callback) callback();
        return;
    }
    // While it is a raycast target the panel takes pointer input ahead of the UI behind it; this
    // lasts until the second fade completes.
    panel->SetRaycastTarget(true);
    SetPanelAlpha(panel, 0.0f);
    panel->gameObject()->SetActive(true);
    // Real time, so the fade runs while the game is paused; the panel owns both fades.
    tween::Tweens::AlphaFade(
        0.0f, 1.0f, FADE_DURATION_SEC, [panel](float a) { SetPanelAlpha(panel, a); }, tween::Ease::Linear, panel)
        .SetUnscaledTime()
        .OnComplete([panel, callback = std::move(callback)] {
            if (callback) callback();
            tween::Tweens::AlphaFade(
                1.0f, 0.0f, FADE_DURATION_SEC, [panel](float a) { SetPanelAlpha(panel, a); }, tween::Ease::Linear,
                panel)
                .SetUnscaledTime()
                .OnComplete([panel] {
                    SetPanelAlpha(panel, 0.0f);
                    panel->SetRaycastTarget(false);
                    panel->gameObject()->SetActive(false);
                });
        });
}

void SceneLoader::FadeAnimation(SceneCallback callback) {
    SceneLoader* self = Loader("FadeAnimation");
    Animator* animator = self ? self->transitionAnimator.Get() : nullptr;
    if (!animator) {
        if (self) Log::Warning("SceneLoader: no transition animator, changing scene without an animation");
        if (callback) callback();
        return;
    }
    animator->SetTrigger(ANIMATION_FADE_IN);
    self->StartCoroutine(self->WaitForAnimation(std::move(callback)));
}

// Polls once per frame until the state on layer 0 has played through: a normalizedTime of 0.5 is
// halfway, 1.0 a full pass.
Routine SceneLoader::WaitForAnimation(SceneCallback callback) {
    while (true) {
        Animator* animator = transitionAnimator.Get();
        if (!animator) co_return;
        if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) {
            if (callback) callback();
            // Looked up again because the callback may have loaded a scene and taken the animator
            // with it.
            if (Animator* still = transitionAnimator.Get()) still->SetTrigger(ANIMATION_FADE_OUT);
            co_return;
        }
        co_await NextFrame{};
    }
}

}  // namespace game
