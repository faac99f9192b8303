/*
 * Builds the start-up scene in code: the initialiser and language objects, the camera, the splash,
 * the scene loader with its two overlay canvases and the music, then the platform services and the
 * consent panel. Build calls one helper per group, and each helper wires its own components by
 * filling their public fields. The helpers pass nothing to each other; what they share is the
 * background colour and the canvas order constants. The animator controller and the logo sprite
 * are made on first use and kept in function-local statics, so building the scene again reuses
 * them.
 */
#include "content/InitScene.h"

#include <memory>

#include "content/LogoTexture.h"
#include "content/PlatformServicesContent.h"
#include "content/SharedAssets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/localization/AutoLanguageInitializer.h"
#include "game/persistence/Initialiser.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioManager.h"
#include "game/services/SceneLoader.h"
#include "game/services/Splash.h"

using namespace engine;

namespace content {

namespace {

// Used for both the camera's clear colour and the splash image, so the picture stays the same
// where either one shows.
constexpr Color BACKGROUND{0.09f, 0.08f, 0.16f, 1.0f};
constexpr float FADE_SEC = 0.5f;
// The overlays are stacked around this number: the transition canvas at 999, the fade canvas at
// 1000 and the consent panel at 1001. Changing one offset changes which of them covers the others.
constexpr int FADE_CANVAS_ORDER = 1000;

// The callback of both fade clips, called with the curve's value. It replaces only the alpha, so
// the panel keeps its own colour, and an object without an Image is left alone. At alpha 0 the
// panel also stops taking touches; otherwise an invisible full-screen panel would block the scene
// below.
void SetAlpha(GameObject& object, float alpha) {
    if (Image* image = object.GetComponent<Image>()) {
        Color color = image->color();
        color.a = alpha;
        image->SetColor(color);
        // Only an opaque-ish panel stops touches reaching what is beneath.
        image->SetRaycastTarget(alpha > 0.0f);
    }
}

// Idle holds still (speed 0, so its normalized time stays 0) until "FadeIn"; the fade-in
// holds its last pose until "FadeOut"; the fade-out returns to idle once it is over.
std::shared_ptr<const AnimatorController> TransitionController() {
    // Built on the first call and handed out as const afterwards, so animators can share the one
    // graph without changing it.
    static std::shared_ptr<const AnimatorController> shared = [] {
        auto fadeIn = std::make_shared<AnimationClip>("TransitionFadeIn", FADE_SEC);
        fadeIn->AddFloatCurve("", {{0.0f, 0.0f}, {FADE_SEC, 1.0f}}, SetAlpha);
        auto fadeOut = std::make_shared<AnimationClip>("TransitionFadeOut", FADE_SEC);
        fadeOut->AddFloatCurve("", {{0.0f, 1.0f}, {FADE_SEC, 0.0f}}, SetAlpha);
        auto controller = std::make_shared<AnimatorController>("SceneTransition");
        controller->AddTrigger(game::SceneLoader::ANIMATION_FADE_IN);
        controller->AddTrigger(game::SceneLoader::ANIMATION_FADE_OUT);
        // With no clip, this state writes no alpha. The panel must therefore already be clear on
        // entry, either from its starting colour or from the end of the fade-out.
        controller->AddState("Idle", nullptr, 0.0f, true);
        controller->AddState("FadeIn", fadeIn, 1.0f, false);
        controller->AddState("FadeOut", fadeOut, 1.0f, false);
        controller->AddTransition("Idle", "FadeIn").OnTrigger(game::SceneLoader::ANIMATION_FADE_IN);
        controller->AddTransition("FadeIn", "FadeOut").OnTrigger(game::SceneLoader::ANIMATION_FADE_OUT);
        // The exit time is a fraction of the clip, so 1.0 means the whole 0.5 seconds. This needs
        // no trigger, and as Idle is the only state that leads to FadeIn, another transition can
        // begin only after this step.
        controller->AddTransition("FadeOut", "Idle").ExitTime(1.0f);
        return std::shared_ptr<const AnimatorController>(controller);
    }();
    return shared;
}

// The picture is computed pixel by pixel, so the sprite is kept and the work is done once per run.
std::shared_ptr<Sprite> LogoSprite() {
    static std::shared_ptr<Sprite> sprite = [] {
        std::shared_ptr<Sprite> made = Sprite::FromTexture(LogoTexture::Create());
        made->SetName("RingfallLogo");
        return made;
    }();
    return sprite;
}

void BuildInitialiser() {
    GameObject* object = GameObject::Create("Initialiser");
    auto* initialiser = object->AddComponent<game::Initialiser>();
    // These are the same instances that SharedAssets::LoadInBackground fills. If that load is
    // still running, these calls wait for it instead of loading a second copy.
    initialiser->m_InitObjects.push_back(SharedAssets::Levels());
    initialiser->m_InitObjects.push_back(SharedAssets::Project());
    // The language: the one chosen before, or the device's on the first run.
    GameObject::Create("LanguageInitializer")->AddComponent<game::AutoLanguageInitializer>();
}

void BuildCamera() {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag(Camera::MAIN_CAMERA_TAG);
    Camera* camera = object->AddComponent<Camera>();
    camera->SetBackgroundColor(BACKGROUND);
    camera->SetClearFlags(CameraClearFlags::SolidColor);
}

void BuildSplash() {
    GameObject* canvasObject = GameObject::Create("SplashCanvas");
    canvasObject->AddComponent<Canvas>();
    Image* background =
        UiKit::Stretched("SplashBackground", canvasObject->transform())->gameObject()->AddComponent<Image>();
    background->SetColor(BACKGROUND);
    background->SetRaycastTarget(false);

    // An empty frame that holds the picture and the title, so moving this one rectangle moves
    // both. Inside it the picture spans y -210 to 430 and the title -410 to -230, which leaves a
    // gap of 20 units and keeps both within the frame's 900.
    RectTransform* logo =
        UiKit::Centered("SplashLogo", canvasObject->transform(), {0.0f, InitScene::LOGO_START_Y}, {760.0f, 900.0f});
    RectTransform* picture = UiKit::Centered("LogoImage", logo->transform(), {0.0f, 110.0f}, {640.0f, 640.0f});
    Image* image = picture->gameObject()->AddComponent<Image>();
    image->SetSprite(LogoSprite());
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    RectTransform* title = UiKit::Centered("LogoTitle", logo->transform(), {0.0f, -320.0f}, {760.0f, 180.0f});
    Text* text = title->gameObject()->AddComponent<Text>();
    text->SetText("RINGFALL");
    text->SetFontSize(150.0f);
    text->SetBold(true);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);

    auto* splash = canvasObject->AddComponent<game::Splash>();
    splash->splashLogoImg = Ref<RectTransform>(logo);
}

// Makes two separate full-screen covers: a panel whose alpha is driven by animator triggers, and a
// plain Image handed to the loader. Both canvases are children of the loader's object, so they
// live and die with it.
void BuildSceneLoader() {
    GameObject* root = GameObject::Create("SceneLoader");
    auto* loader = root->AddComponent<game::SceneLoader>();
    loader->firstScene = game::Scenes::Game;
    loader->loadingScene = game::Scenes::Init;

    GameObject* transitionCanvas = GameObject::Create("TransitionCanvas", root->transform());
    // One below the fade canvas, so the fade panel covers the transition panel when both are
    // visible.
    transitionCanvas->AddComponent<Canvas>()->SetSortingOrder(FADE_CANVAS_ORDER - 1);
    GameObject* transitionPanel = UiKit::Stretched("TransitionPanel", transitionCanvas->transform())->gameObject();
    Image* transitionImage = transitionPanel->AddComponent<Image>();
    // Clear from the start, to match the Idle state, which would not correct another alpha.
    transitionImage->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    transitionImage->SetRaycastTarget(false);
    loader->transitionAnimator = Ref<Animator>(transitionPanel->AddComponent<Animator>(TransitionController()));

    GameObject* fadeCanvas = GameObject::Create("FadeCanvas", root->transform());
    fadeCanvas->AddComponent<Canvas>()->SetSortingOrder(FADE_CANVAS_ORDER);
    GameObject* fadePanel = UiKit::Stretched("FadePanel", fadeCanvas->transform())->gameObject();
    Image* fadeImage = fadePanel->AddComponent<Image>();
    fadeImage->SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    fadeImage->SetRaycastTarget(false);
    // Switched off until it is needed. The loader still gets a reference to the Image, so it does
    // not have to search for an inactive object.
    fadePanel->SetActive(false);
    loader->fadePanel = Ref<Image>(fadeImage);
}

// The tag and the source's settings are in place before AudioManager joins the same object, so the
// manager does not meet a half-configured source.
void BuildMusic() {
    GameObject* object = GameObject::Create("Music");
    object->SetTag(game::AudioManager::MUSIC_TAG);
    AudioSource* source = object->AddComponent<AudioSource>();
    source->SetClip(AudioClip::Load(InitScene::MUSIC_CLIP_PATH));
    source->SetLoop(true);
    source->SetPlayOnAwake(true);
    source->SetVolume(1.0f);
    object->AddComponent<game::AudioManager>();
}

}  // namespace

// Runs each time the Init scene is loaded, not just at launch. The scene argument is unused
// because the objects are made through GameObject::Create, which is not given a scene.
void InitScene::Build(Scene& /*scene*/) {
    // The initialiser first: its Awake readies the assets and tweens before anything else wakes.
    BuildInitialiser();
    BuildCamera();
    BuildSplash();
    BuildSceneLoader();
    BuildMusic();
    // Analytics, the update check and the review caller live for the whole run, like the
    // loader; so does the consent panel, which asks once, over the splash. It stays above the
    // loader's fade: a Close pressed while the Game scene loads behind the fade must reach it.
    AddPlatformServices();
    AddConsentPanel(FADE_CANVAS_ORDER + 1);
}

}  // namespace content
