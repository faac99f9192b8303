/*
 * Drives the scene loader through start-up, plain, faded, animated and loading-screen changes by
 * stepping the runtime in 0.05 s frames. MakeLoader builds the loader with its fade panel and
 * animator, StartUp carries it into Game, and the tests then request loads and look at the state
 * between frames. Two views of the current scene are compared: the scene manager's, which changes
 * when the load happens, and the loader's own, which a faded load changes as soon as the fade
 * begins. The loader keeps static state, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/services/AsyncLoadingImage.h"
#include "game/services/SceneLoader.h"
#include "tween/Tweens.h"

using namespace engine;
using game::SceneLoader;
using game::Scenes;
using Transition = game::SceneLoader::SceneTransition;

namespace {

// Builds a ring of states: Idle goes to FadeIn and FadeIn to FadeOut on triggers of the same
// names, and FadeOut returns to Idle by itself once its clip has played through. Both clips last
// 0.5 s at speed 1, which the waits in the animation test depend on.
std::shared_ptr<const AnimatorController> TransitionController() {
    auto fadeIn = std::make_shared<AnimationClip>("in", 0.5f);
    auto fadeOut = std::make_shared<AnimationClip>("out", 0.5f);
    auto controller = std::make_shared<AnimatorController>("transition");
    controller->AddTrigger("FadeIn");
    controller->AddTrigger("FadeOut");
    controller->AddState("Idle", nullptr, 0.0f, true);
    controller->AddState("FadeIn", fadeIn, 1.0f, false);
    controller->AddState("FadeOut", fadeOut, 1.0f, false);
    controller->AddTransition("Idle", "FadeIn").OnTrigger("FadeIn");
    controller->AddTransition("FadeIn", "FadeOut").OnTrigger("FadeOut");
    controller->AddTransition("FadeOut", "Idle").ExitTime(1.0f);
    return controller;
}

class SceneLoaderTest : public ::testing::Test {
protected:
    Runtime runtime;
    SceneLoader* loader = nullptr;
    Image* panel = nullptr;
    Animator* animator = nullptr;
    std::vector<std::string> calls;

    SceneLoaderTest() {
        SceneLoader::ResetForTests();
        // The build indices have to match the Scenes values, since a direct load of index 1 is
        // expected to raise the open event of Scenes::Game. Each marker object shows that its
        // scene's content was really built.
        SceneManager::Register(0, "Init", [](Scene&) { GameObject::Create("InitMarker"); });
        SceneManager::Register(1, "Game", [](Scene&) { GameObject::Create("GameMarker"); });
        tween::Tweens::Init();
    }
    ~SceneLoaderTest() override {
        // The runtime member is still alive in the destructor body, so the scenes and the loader
        // go first and the static state is cleared after them.
        runtime.UnloadAll();
        SceneLoader::ResetForTests();
    }

    void MakeLoader(Scenes loadingScene = Scenes::Init) {
        GameObject* root = GameObject::Create("SceneLoader");
        GameObject* canvas = GameObject::Create("FadeCanvas", root->transform());
        canvas->AddComponent<Canvas>();
        GameObject* fade = GameObject::Create("FadePanel", canvas->transform());
        panel = fade->AddComponent<Image>();
        fade->SetActive(false);
        animator = GameObject::Create("Transition", root->transform())->AddComponent<Animator>(TransitionController());
        // The fields below are filled in after the component is added, so the loader can't count
        // on them until the first frame. Its static instance is already set by then, as the
        // start-up test checks before running a frame.
        loader = root->AddComponent<SceneLoader>();
        loader->firstScene = Scenes::Game;
        loader->loadingScene = loadingScene;
        loader->fadePanel = Ref<Image>(panel);
        loader->transitionAnimator = Ref<Animator>(animator);
    }
    // Frames of 0.05 s; short of the end by a hair, so a wait of `seconds` is just not over.
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame count, so float error in the division can't
        // drop a frame: 0.15 s gives 3 frames and 4.9 s gives 98.
        const int frames = static_cast<int>(seconds / 0.05f + 0.5f);
        for (int i = 0; i < frames; ++i) runtime.Frame(0.05);
    }
    std::string Active() { return SceneManager::GetActiveScene()->name(); }
    // Start-up into Game (5 s, then a 0.5 s fade), with the open events subscribed.
    void StartUp() {
        MakeLoader();
        // 112 frames cover the 5 s wait and the 0.5 s fade-in but not the fade-out. A test that
        // needs the panel hidden or no fade tween running has to run on for about another second.
        Run(5.6f);
        ASSERT_EQ(Active(), "Game");
    }
};

TEST_F(SceneLoaderTest, StartUpFadesIntoTheFirstSceneAfterFiveSeconds) {
    MakeLoader();
    EXPECT_EQ(SceneLoader::instance, loader);
    Run(4.9f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(SceneLoader::CurrentScene(), Scenes::Init);
    // 5.05 s in total, just after the start of the fade, so the alpha lies strictly between 0 and
    // 1.
    Run(0.15f);
    // The fade-in is running and the new scene is already current.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(panel->raycastTarget());
    EXPECT_GT(panel->color().a, 0.0f);
    EXPECT_LT(panel->color().a, 1.0f);
    EXPECT_EQ(SceneLoader::CurrentScene(), Scenes::Game);
    EXPECT_EQ(SceneLoader::PrevScene(), Scenes::Init);
    // The loader already names Game as current, while the scene manager keeps the old scene active
    // until the panel is opaque.
    EXPECT_NE(Active(), "Game");
    Run(0.5f);
    EXPECT_EQ(Active(), "Game");
    // The loader and its panel live on; the fade-out finishes in the new scene.
    EXPECT_EQ(SceneLoader::instance, loader);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    Run(0.6f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->raycastTarget());
    EXPECT_EQ(panel->color().a, 0.0f);
}

TEST_F(SceneLoaderTest, EventsFireLastRegisteredFirstAndCallOnceGoesAfterOneRun) {
    StartUp();
    auto note = [this](std::string what) { return [this, what] { calls.push_back(what); }; };
    SceneLoader::OnSceneLeave(Scenes::Game, note("leave A"), false);
    SceneLoader::OnSceneLeave(Scenes::Game, note("leave B once"), true);
    SceneLoader::OnSceneLeave(Scenes::Game, note("leave C"), false);
    SceneLoader::OnSceneLeave(Scenes::Init, note("leave Init"), false);
    SceneLoader::OnSceneOpened(Scenes::Init, note("open Init once"), true);
    SceneLoader::OnSceneOpened(Scenes::Init, note("open Init"), false);

    SceneLoader::LoadScene(Scenes::Init, Transition::None);
    runtime.Frame(0.05);
    // Registration order is A, B, C, so C runs first. The Init leave handler stays silent because
    // Game is the scene being left, and the one-time open handler runs last because it was
    // registered first.
    EXPECT_EQ(calls, (std::vector<std::string>{"leave C", "leave B once", "leave A", "open Init", "open Init once"}));
    calls.clear();
    SceneLoader::LoadScene(Scenes::Game, Transition::None);
    runtime.Frame(0.05);
    SceneLoader::LoadScene(Scenes::Init, Transition::None);
    runtime.Frame(0.05);
    // Entering Game raises only "leave Init", as nothing is subscribed to Game opening. Going back
    // then runs C and A without B, and the open handler without its one-time partner.
    EXPECT_EQ(calls, (std::vector<std::string>{"leave Init", "leave C", "leave A", "open Init"}));
    // A, C and the Init handler remain; B was removed when it ran.
    EXPECT_EQ(loader->SceneLeaveEvents().size(), 3u);
    EXPECT_EQ(loader->SceneOpenEvents().size(), 1u);
}

TEST_F(SceneLoaderTest, OpenEventsFireForDirectLoadsWhichLeaveTheCurrentSceneAlone) {
    StartUp();
    SceneLoader::OnSceneOpened(
        Scenes::Game, [this] { calls.push_back("open Game"); }, false);
    SceneLoader::OnSceneLeave(
        Scenes::Game, [this] { calls.push_back("leave Game"); }, false);
    int changed = 0;
    SceneLoader::OnSceneChanged().Add([&changed] { ++changed; });
    // Goes around the loader, so only the open event, which follows the scene load itself, can
    // fire. The leave and change events belong to loads requested through the loader.
    SceneManager::LoadScene(1);
    runtime.Frame(0.05);
    EXPECT_EQ(calls, (std::vector<std::string>{"open Game"}));
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(SceneLoader::CurrentScene(), Scenes::Game);
}

TEST_F(SceneLoaderTest, FadedLoadStopsRunningTweensOnceOpaqueButNotItsOwnFadeOut) {
    StartUp();
    // Lets the start-up fade-out finish, so its tween can't mix with the ones under test.
    Run(1.0f);
    float moved = 0.0f;
    // Lasts 10 s, far longer than the test, so it can only become inactive by being stopped.
    tween::TweenHandle other = tween::Tweens::Value(0.0f, 1.0f, 10.0f, [&moved](float v) { moved = v; });
    int changedAt = -1;
    // Records the tween's state at the moment of the change: -1 means not raised yet, 0 means the
    // tween was already stopped, 1 means it was still running.
    SceneLoader::OnSceneChanged().Add([&] { changedAt = tween::Tweens::IsActive(other) ? 1 : 0; });
    SceneLoader::LoadScene(Scenes::Init, Transition::Fade);
    // Halfway through the 0.5 s fade-in: the panel is not opaque yet, so nothing has been stopped
    // or changed.
    Run(0.25f);
    EXPECT_TRUE(tween::Tweens::IsActive(other));
    EXPECT_EQ(changedAt, -1);
    Run(0.3f);
    EXPECT_EQ(changedAt, 0);
    EXPECT_FALSE(tween::Tweens::IsActive(other));
    EXPECT_EQ(Active(), "Init");
    // The panel only gets hidden if the loader's own fade-out tween survives the stop.
    Run(0.6f);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(SceneLoaderTest, ReloadRaisesTheChangeBeforeTheFadeAndKeepsTweensAndScenes) {
    StartUp();
    Run(1.0f);
    tween::TweenHandle other = tween::Tweens::Value(0.0f, 1.0f, 10.0f, [](float) {});
    int changed = 0;
    SceneLoader::OnSceneChanged().Add([&changed] { ++changed; });
    SceneLoader::ReloadScene(Transition::Fade);
    // No frame has run since the request, so the event must be raised inside the call.
    EXPECT_EQ(changed, 1);
    Run(0.6f);
    EXPECT_EQ(Active(), "Game");
    EXPECT_NE(GameObject::Find("GameMarker"), nullptr);
    EXPECT_TRUE(tween::Tweens::IsActive(other));
    EXPECT_EQ(SceneLoader::CurrentScene(), Scenes::Game);
    // A reload does not shift the history: the previous scene stays Init instead of becoming Game.
    EXPECT_EQ(SceneLoader::PrevScene(), Scenes::Init);
}

TEST_F(SceneLoaderTest, AnimationTransitionLoadsWhenTheFadeInHasPlayed) {
    StartUp();
    SceneLoader::LoadScene(Scenes::Init, Transition::Animation);
    Run(0.3f);
    EXPECT_EQ(Active(), "Game");
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("FadeIn"));
    // 0.7 s in total, past the 0.5 s clip, so the load has happened. One more frame then shows the
    // animator in its FadeOut state.
    Run(0.4f);
    EXPECT_EQ(Active(), "Init");
    runtime.Frame(0.05);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("FadeOut"));
}

TEST_F(SceneLoaderTest, LoadingScenePathReportsProgressBelowOneThenFades) {
    MakeLoader(Scenes::Init);
    GameObject* bar = GameObject::Create("LoadingBar");
    Image* fill = bar->AddComponent<Image>();
    auto* loadingImage = bar->AddComponent<game::AsyncLoadingImage>();
    // The loading scene replaces the current one, and the bar has to outlive that to keep
    // receiving progress.
    SceneManager::DontDestroyOnLoad(bar);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    std::vector<float> reports;
    SceneLoader::onAsyncLoadProgressChanged.Add([&reports](float p) { reports.push_back(p); });

    SceneLoader::LoadSceneWithLoadingScene(Scenes::Game, Scenes::Init);
    runtime.Frame(0.05);
    EXPECT_EQ(Active(), "Init");
    // The whole test runs 2.85 s, so the 5 s start-up load can't be what brings Game in.
    Run(2.2f);
    ASSERT_FALSE(reports.empty());
    for (float p : reports) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LT(p, 1.0f);
    }
    EXPECT_LT(fill->fillAmount(), 1.0f);
    EXPECT_EQ(fill->fillAmount(), reports.back());
    EXPECT_EQ(SceneLoader::CurrentScene(), Scenes::Game);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    Run(0.6f);
    EXPECT_EQ(Active(), "Game");
    // Holds even after the load has finished: a full bar is never reported.
    EXPECT_LT(reports.back(), 1.0f);
    (void)loadingImage;
}

TEST_F(SceneLoaderTest, StartUpWithoutLoadingSceneReportsNoProgress) {
    int reports = 0;
    // Subscribed before StartUp creates the loader, so a report from the very first frame would be
    // counted too.
    SceneLoader::onAsyncLoadProgressChanged.Add([&reports](float) { ++reports; });
    StartUp();
    EXPECT_EQ(reports, 0);
}

TEST_F(SceneLoaderTest, UnknownSceneIsOneErrorAndNoChange) {
    StartUp();
    // Opened after start-up, so only messages caused by the bad request are counted.
    LogCapture log;
    SceneLoader::LoadScene(static_cast<Scenes>(7), Transition::Fade);
    Run(1.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(SceneLoader::CurrentScene(), Scenes::Game);
    EXPECT_EQ(Active(), "Game");
    EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(SceneLoaderTest, HideFadePanelClearsItAtOnce) {
    MakeLoader();
    // Puts the panel into a blocking state by hand; no frame follows, so the call itself must undo
    // it.
    panel->gameObject()->SetActive(true);
    panel->SetRaycastTarget(true);
    SceneLoader::HideFadePanel();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->raycastTarget());
    EXPECT_EQ(panel->color().a, 0.0f);
}

}  // namespace
