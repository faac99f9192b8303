#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/services/Scenes.h"
#include "tween/TweenHandle.h"

namespace engine {
class Animator;
class Image;
class Scene;
}  // namespace engine

namespace game {

// Survives scene changes and brings up the first real scene 5 s after it is created. Offers
// scene changes behind a fade or an animation, a path through a loading scene with progress,
// and callbacks for scenes being opened or left. The static operations act on `instance`.
class SceneLoader : public engine::Behaviour {
public:
    enum class SceneTransition { None = 0, Fade = 1, Animation = 2 };
    using SceneCallback = std::function<void()>;
    using SceneLoaderCallback = std::function<void()>;

    struct SceneEvent {
        std::string scene;
        SceneCallback callback;
        bool callOnce = false;
    };

    static constexpr const char* ANIMATION_FADE_IN = "FadeIn";
    static constexpr const char* ANIMATION_FADE_OUT = "FadeOut";
    static constexpr float FIRST_LOAD_DELAY_SEC = 5.0f;
    static constexpr float FADE_DURATION_SEC = 0.5f;
    static constexpr float LOADING_SCENE_WAIT_SEC = 2.0f;

    static SceneLoader* instance;

    SceneLoader() = default;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Becomes the instance, survives loads and schedules the first load.
    void Awake() override;
    void OnDestroy() override;

    static Scenes CurrentScene() { return currentScene; }
    static Scenes PrevScene();
    // Raised when the loader is about to replace the current scene; subscribers add and remove.
    static engine::Event<>& OnSceneChanged();
    // Loading progress 0..1 on the loading-scene path (never 1 itself).
    static engine::Event<float> onAsyncLoadProgressChanged;

    static void LoadScene(Scenes scene, SceneTransition transition);
    static void ReloadScene(SceneTransition transition);
    static void LoadSceneWithLoadingScene(Scenes scene, Scenes loadingScene);
    static void OnSceneOpened(Scenes scene, SceneCallback callback, bool callOnce);
    static void OnSceneLeave(Scenes scene, SceneCallback callback, bool callOnce);
    static void HideFadePanel();

    // Shows the opaque fade panel over 0.5 s of real time, runs callback, then fades it away.
    static void FadePanel(SceneCallback callback);
    // Plays the animator's fade-in, runs callback once it finished, then plays the fade-out.
    static void FadeAnimation(SceneCallback callback);

    // Settings of the scene.
    Scenes firstScene = Scenes::Game;
    Scenes loadingScene = Scenes::Init;  // Init: no loading scene
    engine::Ref<engine::Image> fadePanel;
    engine::Ref<engine::Animator> transitionAnimator;

    // This loader's own scene-changed event (OnSceneChanged is the instance's).
    engine::Event<>& sceneChanged() { return onSceneChanged; }
    const std::vector<SceneEvent>& SceneOpenEvents() const { return sceneOpenEvents; }
    const std::vector<SceneEvent>& SceneLeaveEvents() const { return sceneLeaveEvents; }

    // Test access to the reset of the static state (a new process starts at Init).
    static void ResetForTests();

private:
    void Loading1st();
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
    engine::Routine LoadWithLoadingScene(Scenes scene, Scenes loadingScene);
    engine::Routine WaitForAnimation(SceneCallback callback);
    void FireLeaveEvents();
    static void Fire(std::vector<SceneEvent>& events, const std::string& sceneName);
    void SetPanelVisible(bool visible);

    static Scenes currentScene;
    Scenes prevScene = Scenes::Init;
    std::vector<SceneEvent> sceneOpenEvents;
    std::vector<SceneEvent> sceneLeaveEvents;
    engine::Event<> onSceneChanged;
    int activeSceneHandler = 0;
    tween::TweenHandle fadeTween;
};

}  // namespace game
