/*
 * Puts a playable single level together in two stages. Build creates the tower, ball, HUD and
 * camera and stores the pointers between them; Start runs later, looks up the ring template, makes
 * the pool and sets the tower, ball and camera going in that order. The DevScene component carries
 * the state from one stage to the other, while the requested level number sits in a file variable
 * that has to be set before the scene loads. With no usable level the objects are still built, but
 * Start logs an error and nothing plays.
 */
#include "content/DevScene.h"

#include <string>

#include "content/ComboContent.h"
#include "content/GameplayTemplates.h"
#include "content/SharedAssets.h"
#include "content/SkyBackground.h"
#include "content/WorldEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerHitParticle.h"
#include "game/gameplay/RingLayout.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"
#include "game/services/Pool.h"
#include "tween/Tweens.h"

namespace content {

using namespace engine;
using game::RingLayout;

namespace {

// Lives outside the component because the number is chosen before a DevScene object exists. It
// counts from 1 and keeps its value from one load to the next.
int levelNumber = 1;

// Logs and returns null when the child is missing, so callers test the result before using it. The
// object itself must not be null.
Transform* ChildNamed(GameObject* object, const char* name) {
    Transform* found = object->transform()->Find(name);
    if (!found) Log::Error(std::string("DevScene: '") + object->name() + "' has no child '" + name + "'");
    return found;
}

}  // namespace

void DevScene::Register() { SceneManager::Register(BUILD_INDEX, SCENE_NAME, Build); }

// Takes effect at the next Build; a scene already running keeps the level it has. The range isn't
// checked here: Build falls back to level 1 when the database has no such level.
void DevScene::SetLevelNumber(int number) { levelNumber = number; }

int DevScene::LevelNumber() { return levelNumber; }

void DevScene::Build(Scene&) {
    tween::Tweens::Init();
    GameObject* root = GameObject::Create("DevScene");
    auto* dev = root->AddComponent<DevScene>();
    // The component takes its own copy of the database, and Init runs on that copy rather than on
    // the shared object.
    dev->database = *SharedAssets::Levels();
    dev->database.Init();
    // From the player's count to a list index: level 3 is index 2.
    dev->levelIndex = levelNumber - 1;
    dev->level = dev->database.GetLevel(dev->levelIndex);
    // Only the index and the level fall back; levelNumber keeps the requested value, so
    // LevelNumber() still returns it. The level may be null even after this, which is why the
    // preset is tested below and Start checks again.
    if (!dev->level) {
        Log::Warning("DevScene: there is no level " + std::to_string(levelNumber) + "; playing level 1");
        dev->levelIndex = 0;
        dev->level = dev->database.GetLevel(0);
    }
    const game::LevelColorPreset* preset = dev->level ? dev->level->levelColorPreset : nullptr;
    const std::shared_ptr<game::ProjectData> projectData = SharedAssets::Project();

    GameObject::Create("AudioController")->AddComponent<game::AudioController>();

    GameObject* lightObject = GameObject::Create("Directional Light");
    lightObject->transform()->SetLocalEulerAngles(glm::vec3(50.0f, 205.0f, 0.0f));
    lightObject->AddComponent<Light>()->SetIntensity(0.85f);

    // The tower: the turning container of rings and the pillar through it.
    GameObject* tower = GameObject::Create("Tower");
    auto* levelController = tower->AddComponent<game::LevelController>();
    levelController->platformsContainer = GameObject::Create("Platforms", tower->transform())->transform();
    GameObject* pillar = Templates::Instantiate(Templates::Find(GameplayTemplates::PILLAR), tower->transform());
    // When the template or its body is missing, the pillar stays unset and the tint below is
    // skipped.
    if (pillar) levelController->pillarTransform = ChildNamed(pillar, GameplayTemplates::PILLAR_BODY);
    // The blend goes 45% of the way to white: a channel of 0.2 becomes 0.2 + 0.45 * 0.8 = 0.56.
    if (levelController->pillarTransform && preset) {
        // A pale shade of the sky, so the white ball stands out against the column behind it.
        if (auto* body = levelController->pillarTransform->gameObject()->GetComponent<MeshRenderer>())
            body->SetOverrideColor(Material::COLOR_PROPERTY,
                                   Color::Lerp(preset->cameraStartColor, Color::White(), 0.45f));
    }
    levelController->defaultPlatformMaterial = GameplayTemplates::DefaultPlatformMaterial();
    levelController->obstaclePlatformMaterial = GameplayTemplates::ObstaclePlatformMaterial();
    dev->levelController = levelController;

    // The ball: the controller, the object the descent moves, the bouncing rig inside it and
    // the shattered ball beside it (it must stay on while the ball object is switched off).
    GameObject* ball = GameObject::Create("Ball");
    // Ball holds the controller, BallMover the position. The player model hangs under the mover
    // and so travels with it, while the shattered model is parented to Ball.
    GameObject* mover = GameObject::Create("BallMover", ball->transform());
    mover->transform()->SetPosition(RingLayout::BallPosition(0.0f));
    GameObject* player = Templates::Instantiate(Templates::Find(GameplayTemplates::PLAYER), mover->transform());
    GameObject* shattered =
        Templates::Instantiate(Templates::Find(GameplayTemplates::SHATTERED_BALL), ball->transform());
    auto* controller = ball->AddComponent<game::PlayerController>();
    controller->playerTransform = mover->transform();
    controller->playerDestructedModel = shattered;
    controller->projectData = projectData;
    controller->levelController = levelController;
    // Without a player model the scene is still built; the controller just gets no animator and no
    // particle systems from here.
    if (player) {
        player->SetName(GameplayTemplates::PLAYER);  // the name the skin spawner looks for
        controller->playerAnimator = player->GetComponent<Animator>();
        if (Transform* trail = ChildNamed(player, GameplayTemplates::TRAIL_EFFECT))
            controller->playerTrailParticleSystem = trail->gameObject()->GetComponent<ParticleSystem>();
        if (Transform* combo = ChildNamed(player, GameplayTemplates::COMBO_TRAIL_EFFECT))
            controller->comboParticleSystem = combo->gameObject()->GetComponent<ParticleSystem>();
        // The hit effects need the same controller, tower and project data as the ball, so they
        // are wired only once all three exist.
        if (auto* hits = player->GetComponent<game::PlayerHitParticle>()) {
            hits->playerController = controller;
            hits->levelController = levelController;
            hits->projectData = projectData;
        }
    }
    dev->playerController = controller;

    // The combo meter and the fire state's HUD.
    GameObject* hud = GameObject::Create("HUD");
    hud->AddComponent<Canvas>();
    ComboContent::Build(controller, hud->transform());

    // The camera in front of the tower, above the ball, looking down at it.
    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    // The height is left at 0 because CameraFollow is given it as offsetY below. The yaw of 180
    // degrees turns the camera back towards the tower.
    cameraObject->transform()->SetPosition(glm::vec3(0.0f, 0.0f, RingLayout::BALL_DISTANCE + CAMERA_DISTANCE));
    cameraObject->transform()->SetLocalEulerAngles(glm::vec3(CAMERA_PITCH_DEG, 180.0f, 0.0f));
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetFieldOfView(CAMERA_FIELD_OF_VIEW_DEG);
    if (preset) camera->SetBackgroundColor(preset->cameraStartColor);
    auto* follow = cameraObject->AddComponent<game::CameraFollow>();
    // Follows the mover, not the player model inside it, so the bounce doesn't shake the view.
    follow->target = mover->transform();
    follow->offsetY = CAMERA_HEIGHT;
    dev->cameraFollow = follow;
    dev->mainCamera = camera;
    // Around the HUD's canvas (order 0).
    WorldEffects::Build(cameraObject->transform(), controller, levelController, projectData, -1, 1);
    // Darker at the foot of the screen, the preset's own colour overhead.
    SkyBackground::Build(cameraObject->transform(),
                         preset ? Color::Lerp(preset->cameraStartColor, Color::Black(), 0.35f) : Color::White(),
                         preset ? Color::Lerp(preset->cameraStartColor, preset->cameraEndColor, 0.6f) : Color::White());
}

// The order matters: the tower needs the pool and level from Init before it can spawn, and the
// ball and camera are initialised once the rings are there. Either early return leaves the pool
// unset and the ball not started.
void DevScene::Start() {
    // Catches both a database without levels and a level with no platform type, since the type is
    // dereferenced for its template name next.
    if (!level || !level->levelPlatformType) {
        Log::Error("DevScene: no level to play");
        return;
    }
    const Template* ringTemplate = Templates::Find(level->levelPlatformType->ringTemplate);
    if (!ringTemplate) {
        Log::Error("DevScene: no ring template named '" + level->levelPlatformType->ringTemplate + "'");
        return;
    }
    platformPool = std::make_shared<game::Pool>("Platform", ringTemplate, PLATFORMS_ON_START, true, nullptr);
    if (game::LevelController* tower = levelController.Get()) {
        // The speed is written after Init, so ROTATE_SPEED is what stands whatever Init set.
        tower->Init(platformPool, level);
        tower->SpawnPlatforms(PLATFORMS_ON_START);
        tower->rotateSpeed = ROTATE_SPEED;
    }
    if (game::PlayerController* ball = playerController.Get()) {
        // Calls the handler that the Game scene hangs on its tap-to-play button; there is no such
        // button here, so the run starts by itself.
        ball->Init();
        ball->_onClickTapToStart();
    }
    if (game::CameraFollow* follow = cameraFollow.Get()) follow->Init();
    // Reports the level really in play: after a fallback this says 1, not the number asked for.
    Log::Info("DevScene: level " + std::to_string(levelIndex + 1) + ", " +
              std::to_string(level->levelPlatformsData.size()) + " rings of " + level->levelPlatformType->name);
}

}  // namespace content
