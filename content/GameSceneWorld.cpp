/*
 * Assembles the Game scene's objects in code, wires them to each other and hands back the parts
 * its caller needs in a World. BuildWorld goes in order of dependence: the tower's LevelController
 * exists before the ball that refers to it, and the ball's mover before the camera that follows
 * it. Pillar, player and shards come from templates looked up by name, so those have to be
 * registered first. The backdrop is filled in along the way, with the pillar's renderer and the
 * sky gradient.
 */
#include <string>

#include "content/DevScene.h"
#include "content/GameScene.h"
#include "content/GameplayTemplates.h"
#include "content/LevelBackdrop.h"
#include "content/SkyBackground.h"
#include "content/WorldEffects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GradientBackground.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerHitParticle.h"
#include "game/gameplay/RingLayout.h"

// The Game scene's world: the light, the tower, the ball and the camera with the sky and
// the win confetti.

namespace content {

using namespace engine;
using game::RingLayout;

namespace {

// Hangs the emitter on the camera, so it travels with the view down the tower. With looping and
// playOnAwake off it stays idle until the holder of the returned pointer plays it.
ParticleSystem* BuildConfetti(Transform* camera) {
    GameObject* object = GameObject::Create("WinConfetti", camera);
    object->transform()->SetLocalPosition(glm::vec3(0.0f, -2.2f, 4.0f));
    object->transform()->SetLocalEulerAngles(glm::vec3(-20.0f, 0.0f, 0.0f));
    auto* confetti = object->AddComponent<ParticleSystem>();
    confetti->main.durationSec = 0.2f;
    confetti->main.looping = false;
    confetti->main.playOnAwake = false;
    confetti->main.startLifetime = FloatRange(1.4f, 2.2f);
    confetti->main.startSpeed = FloatRange(3.5f, 6.0f);
    confetti->main.startSize = FloatRange(0.06f, 0.12f);
    confetti->main.startColor = ColorRange(Color(1.0f, 0.3f, 0.5f, 1.0f), Color(1.0f, 0.9f, 0.2f, 1.0f));
    confetti->main.gravityModifier = 0.7f;
    // World space leaves pieces already thrown where they are when the camera moves; in local
    // space they would be dragged along with it.
    confetti->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    confetti->main.maxParticles = 120;
    confetti->emission.rateOverTime = 0.0f;
    // The rate over time is zero, so this burst is the only source: 110 pieces at time 0, within
    // the cap of 120. Raising the count past that needs a higher maxParticles too.
    confetti->emission.bursts = {{0.0f, 110}};
    confetti->shape.shapeType = ParticleSystem::ShapeType::Cone;
    confetti->shape.radius = 0.3f;
    auto material = std::make_shared<Material>("Confetti", Color::White());
    material->SetUnlit(true);
    material->SetTransparent(true);
    confetti->material = material;
    return confetti;
}

}  // namespace

// A missing child is logged and returned as null rather than stopping the build, so callers test
// the result before using it. The object itself must not be null.
Transform* GameScene::ChildNamed(GameObject* object, const char* name) {
    Transform* found = object->transform()->Find(name);
    if (!found) Log::Error(std::string("GameScene: '") + object->name() + "' has no child '" + name + "'");
    return found;
}

GameScene::World GameScene::BuildWorld(LevelBackdrop* backdrop, const std::shared_ptr<game::ProjectData>& projectData) {
    World world;
    GameObject* lightObject = GameObject::Create("Directional Light");
    // The yaw is 25 degrees off the camera's 180, so the light falls from the viewer's side,
    // slightly askew, and the faces turned to the camera are lit.
    lightObject->transform()->SetLocalEulerAngles(glm::vec3(50.0f, 205.0f, 0.0f));
    lightObject->AddComponent<Light>()->SetIntensity(0.85f);

    GameObject* tower = GameObject::Create("Tower");
    world.tower = tower->AddComponent<game::LevelController>();
    world.tower->platformsContainer = GameObject::Create("Platforms", tower->transform())->transform();
    // If the pillar cannot be instantiated, neither the tower's pillarTransform nor the backdrop's
    // pillarBody is assigned here.
    if (GameObject* pillar = Templates::Instantiate(Templates::Find(GameplayTemplates::PILLAR), tower->transform())) {
        world.tower->pillarTransform = ChildNamed(pillar, GameplayTemplates::PILLAR_BODY);
        if (world.tower->pillarTransform)
            backdrop->pillarBody = world.tower->pillarTransform->gameObject()->GetComponent<MeshRenderer>();
    }

    // The ball: the controller, the object the descent moves, the bouncing rig inside it and
    // the shattered ball beside it (it must stay on while the ball object is switched off).
    //   Ball (PlayerController) / BallMover / Player (animator, trail, hit effects, BallStretch)
    //                                        / <skin>, the one child tagged Ball, which the shop
    //                                          replaces and BallStretch shapes
    //                                        / Trail, ComboTrail and any effect worn on the ball
    //                                          (the fire aura): further children of Player, never
    //                                          tagged Ball, left round while the skin stretches
    //   Ball / PlayerDestructed(Clone) (the shards)
    GameObject* ballRoot = GameObject::Create("Ball");
    // The descent moves this object while the bounce clip writes the local position of Player
    // inside it. On a single object the two would overwrite each other.
    GameObject* mover = GameObject::Create("BallMover", ballRoot->transform());
    mover->transform()->SetPosition(RingLayout::BallPosition(0.0f));
    GameObject* player = Templates::Instantiate(Templates::Find(GameplayTemplates::PLAYER), mover->transform());
    GameObject* shattered =
        Templates::Instantiate(Templates::Find(GameplayTemplates::SHATTERED_BALL), ballRoot->transform());
    auto* ball = ballRoot->AddComponent<game::PlayerController>();
    ball->playerTransform = mover->transform();
    ball->playerDestructedModel = shattered;
    ball->projectData = projectData;
    ball->levelController = world.tower;
    if (player) {
        player->SetName(game::GameController::PLAYER_OBJECT_NAME);
        ball->playerAnimator = player->GetComponent<Animator>();
        if (Transform* trail = ChildNamed(player, GameplayTemplates::TRAIL_EFFECT))
            ball->playerTrailParticleSystem = trail->gameObject()->GetComponent<ParticleSystem>();
        if (Transform* combo = ChildNamed(player, GameplayTemplates::COMBO_TRAIL_EFFECT))
            ball->comboParticleSystem = combo->gameObject()->GetComponent<ParticleSystem>();
        // The player template fills in only what lies inside the player itself; these three
        // references belong to this scene and can be set only once the tower and ball exist.
        if (auto* hits = player->GetComponent<game::PlayerHitParticle>()) {
            hits->playerController = ball;
            hits->levelController = world.tower;
            hits->projectData = projectData;
        }
    }
    world.ball = ball;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject->transform()->SetPosition(
        glm::vec3(0.0f, 0.0f, RingLayout::BALL_DISTANCE + DevScene::CAMERA_DISTANCE));
    // The camera stands out along +z, so a yaw of 180 turns it back to face the tower.
    cameraObject->transform()->SetLocalEulerAngles(glm::vec3(DevScene::CAMERA_PITCH_DEG, 180.0f, 0.0f));
    cameraObject->AddComponent<Camera>()->SetFieldOfView(DevScene::CAMERA_FIELD_OF_VIEW_DEG);
    world.follow = cameraObject->AddComponent<game::CameraFollow>();
    // Following the mover rather than Player keeps the view steady: it sinks with the descent but
    // does not bob with each bounce.
    world.follow->target = mover->transform();
    world.follow->offsetY = DevScene::CAMERA_HEIGHT;
    backdrop->gradient =
        SkyBackground::Build(cameraObject->transform(), Color(0.35f, 0.55f, 0.9f, 1.0f), Color(0.6f, 0.8f, 1.0f, 1.0f));
    world.confetti = BuildConfetti(cameraObject->transform());

    // The two sorting orders lie directly below and above the UI's, so anything put between them
    // and the UI would need wider gaps.
    WorldEffects::Build(cameraObject->transform(), ball, world.tower, projectData, UI_SORTING_ORDER - 1,
                        UI_SORTING_ORDER + 1);
    return world;
}

}  // namespace content
