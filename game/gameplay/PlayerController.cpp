/*
 * Turns pointer input into the ball's descent and runs the combo, win, death and revival around
 * it. Update starts JumpRoutine on a press; each step probes the ring below and either starts a
 * drop or leads to DeathSequence. When a drop lands, DestructStep scores, smashes the ring and
 * feeds the combo meter, which Update drains. The parts share mouseDown, destructInARow and the
 * combo flags, so their order within a frame matters. isEnabled gates the input and is cleared by
 * a win or a death, then set again by Revive.
 */
#include "game/gameplay/PlayerController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"
#include "game/services/Vibrator.h"
#include "tween/Tweens.h"

namespace game {

using namespace engine;
using tween::Ease;
using tween::Tweens;

namespace {
constexpr float EXPLOSION_FORCE = 5.0f;
constexpr float EXPLOSION_RADIUS = 10.0f;
}  // namespace

PlayerController* PlayerController::instance = nullptr;

void PlayerController::Awake() {
    isStart = false;
    instance = this;
    downParameterHash = Animator::StringToHash(DOWN_PARAMETER);

    destructRigidbodies.clear();
    desctructPlayerPositions.clear();
    if (GameObject* model = playerDestructedModel.Get()) {
        // Inactive children are included, because the shards are hidden until the ball dies. Both
        // lists grow together, so DestructPlayer can use one index for a body and its resting
        // place.
        for (Rigidbody* body : model->GetComponentsInChildren<Rigidbody>(true)) {
            destructRigidbodies.emplace_back(body);
            desctructPlayerPositions.push_back(body->transform()->localPosition());
        }
    }

    if (ProjectData* data = projectData.get()) {
        comboStartColums = data->comboStartColums;
        comboRequireColums = data->comboRequireColums;
        comboActiveTime = data->comboActiveTime;
    }
    // This runs after the project settings are read, because they may bring in a zero that would
    // break the division below.
    if (comboRequireColums <= 0) {
        Log::Warning("PlayerController: comboRequireColums must be at least 1; using 1");
        comboRequireColums = 1;
    }
    // The share of the meter one smash fills: 10 required rings give 0.1 each.
    comboTimePerDestruct = 1.0f / static_cast<float>(comboRequireColums);
    probeResults.reserve(16);
}

void PlayerController::OnDestroy() {
    // The drop's completion captures a plain this pointer, so no such tween may outlive the
    // controller.
    Tweens::KillAllOf(this);
    if (instance == this) instance = nullptr;
}

void PlayerController::Init() {
    LevelController* tower = levelController.Get();
    Platform* head = tower ? tower->NextPlatform() : nullptr;
    Transform* ball = playerTransform.Get();
    if (!head || !ball) return;
    const glm::vec3 position = ball->position();
    // Only the height changes. A ring at y 3 with the default offset puts the ball at 3.45.
    ball->SetPosition(glm::vec3(position.x, head->transform()->position().y + playerOffset, position.z));
}

void PlayerController::_onClickTapToStart() {
    // Set before the event is raised, so the first press in Update does not raise onGameStarted a
    // second time.
    isGameStarted = true;
    isStart = true;
    onGameStarted.Raise();
}

void PlayerController::Update() {
    if (!isEnabled) return;

    if (Input::GetMouseButtonDown(0) && isStart) {
        if (!isGameStarted) {
            onGameStarted.Raise();
            isGameStarted = true;
        }
        SetDown(true);
        // One descent at a time: a press during the previous press's wait replaces that
        // descent instead of running beside it at twice the pace.
        if (jumpRoutine) StopCoroutine(jumpRoutine);
        // The routine waits one step before it looks at mouseDown, so setting the flag just below
        // is early enough.
        jumpRoutine = StartCoroutine(JumpRoutine());
        onPlayerDown.Raise(true);
        mouseDown = true;
        Vibrator::Vibrate(VIBRATE_MILLISECONDS);
    }

    // Handled after the press, so a press and release in the same frame end as released, and the
    // new routine stops at its first check.
    if (Input::GetMouseButtonUp(0)) MouseUp();

    if (isComboEnabled) {
        // A full meter empties in comboActiveTime seconds: at 1 s, a 0.02 s frame takes 0.02.
        const float drain = Time::deltaTime() / comboActiveTime;
        // While the pointer is held and the combo is still building, nothing drains. Letting go
        // drains it at once, and a reached combo drains either way.
        if (!mouseDown) {
            comboTimer -= drain;
        } else if (isComboReached) {
            comboTimer -= drain;
            if (comboTimer <= COMBO_WARNING_LEVEL) SetObjectActive(comboWarningObject, true);
        }
        if (Image* bar = comboFillbarImage.Get()) bar->SetFillAmount(comboTimer);
        if (comboTimer <= 0.0f) {
            if (ParticleSystem* trail = playerTrailParticleSystem.Get()) trail->Play();
            if (ParticleSystem* comboTrail = comboParticleSystem.Get()) comboTrail->Stop();
            isComboReached = false;
            isComboEnabled = false;
            SetObjectActive(comboObject, false);
            SetObjectActive(comboWarningObject, false);
            // The run starts over with the meter, so another combo needs more than
            // comboStartColums new smashes.
            destructInARow = 0;
        }
    }
}

void PlayerController::MouseUp() {
    // A win or a death clears isEnabled before calling this, which skips the bounce but still
    // resets the animator, the event and mouseDown.
    if (isEnabled && destructInARow >= 2 && levelController) {
        if (Platform* head = levelController->NextPlatform(); head && CheckPlatformGround(head)) {
            head->ScalePlatform();
            PlayBounceSound();
        }
    }
    SetDown(false);
    onPlayerDown.Raise(false);
    mouseDown = false;
}

bool PlayerController::CheckPlatformGround(Platform* platform) {
    Transform* ball = playerTransform.Get();
    if (!platform || !ball) return false;
    const glm::vec3 ballPosition = ball->position();
    // The probe sits at the ring's height under the ball, so the answer does not depend on how far
    // above the ring the ball is. The ring supplies only that height; the tag test covers whatever
    // colliders the sphere touches.
    const glm::vec3 center(ballPosition.x, platform->transform()->position().y, ballPosition.z);
    Physics::OverlapSphere(center, PROBE_RADIUS, probeResults);
    return std::any_of(probeResults.begin(), probeResults.end(),
                       [](const Collider* collider) { return collider->CompareTag(Platform::OBSTACLE_TAG); });
}

Routine PlayerController::JumpRoutine() {
    // Counted per press, so a new press loses the grace time and the combo progress earned by the
    // last run. The meter itself is kept.
    destructInARow = 0;
    jump = true;
    const WaitForSeconds step{DESCENT_STEP_SEC};
    while (jump) {
        co_await step;
        if (!mouseDown) co_return;
        Platform* platform = levelController ? levelController->NextPlatform() : nullptr;
        // With no ring to read, the routine waits another step instead of ending.
        if (!platform) continue;

        // A reached combo lets the ball smash obstacles like any other ring.
        if (CheckPlatformGround(platform) && !isComboReached) {
            // No ring was smashed in this press yet, so the obstacle ends the run without any
            // grace.
            if (destructInARow <= 0) {
                DeathSequence(platform);
                co_return;
            }
            // A run of smashes earns a moment to lift the finger before the obstacle counts.
            const Ref<Platform> obstacleRing(platform);
            // Counts down frame by frame. Lifting the finger ends the routine here, and MouseUp
            // takes care of the bounce.
            float timer = GRACE_TIME_SEC;
            do {
                timer -= Time::deltaTime();
                if (!mouseDown) co_return;
                co_await NextFrame{};
            } while (timer > 0.0f);
            DeathSequence(obstacleRing.Get());
            co_return;
        }

        // The next step reads the queue only after this drop has smashed its ring: the drop
        // and the wait are equally long and tweens finish before routines resume.
        StartDrop(platform);
    }
}

void PlayerController::StartDrop(Platform* platform) {
    Transform* ball = playerTransform.Get();
    if (!ball) return;
    // The resting height on the next ring down, the same height Init gives for a ring one spacing
    // lower.
    const float targetY = platform->transform()->position().y - RingLayout::RING_SPACING + playerOffset;
    const Ref<Platform> ring(platform);
    movementTween =
        Tweens::MoveWorldY(ball, targetY, DROP_DURATION_SEC, Ease::OutBounce).SetOwner(this).OnComplete([this, ring] {
            if (Platform* smashed = ring.Get()) DestructStep(smashed);
        });
}

void PlayerController::DestructStep(Platform* platform) {
    GameController::SetScore(GameController::Score() + 1);
    Vibrator::Vibrate(VIBRATE_MILLISECONDS);
    destructInARow += 1;
    LevelController* tower = levelController.Get();
    // The ring leaves the tower before the listeners are told and before the queue is counted, so
    // the count below covers only what remains.
    if (tower) tower->DestructPlatform(platform);
    onPlayerDestructPlatform.Raise(platform);

    // An empty queue is the win, and a lost tower is treated the same way. Returning here also
    // means tower is not null in the rest of the method.
    if (!tower || tower->PlatformsQueueCount() == 0) {
        if (ParticleSystem* trail = playerTrailParticleSystem.Get()) trail->Play();
        if (ParticleSystem* comboTrail = comboParticleSystem.Get()) comboTrail->Stop();
        SetObjectActive(comboObject, false);
        GameController::WinGame();
        // Cleared before MouseUp, so the win triggers no bounce. MouseUp then clears mouseDown,
        // which stops the descent together with jump.
        isEnabled = false;
        MouseUp();
        jump = false;
        return;
    }

    // With the defaults 5 and 10, in one hold from an empty meter, the sixth smash adds the first
    // 0.1 and the fifteenth fills it. Once reached, further smashes add nothing, so the combo
    // cannot be prolonged.
    if (!isComboReached && destructInARow > comboStartColums) {
        if (!isComboEnabled) {
            SetObjectActive(comboObject, true);
            // The bar may still be red from an earlier combo.
            if (Image* bar = comboFillbarImage.Get()) bar->SetColor(Color::White());
            isComboEnabled = true;
        }
        comboTimer += comboTimePerDestruct;
        if (comboTimer >= 1.0f) {
            if (ParticleSystem* trail = playerTrailParticleSystem.Get()) trail->Stop();
            if (ParticleSystem* comboTrail = comboParticleSystem.Get()) comboTrail->Play();
            isComboReached = true;
            if (Image* bar = comboFillbarImage.Get()) {
                bar->SetColor(Color(1.0f, 0.0f, 0.0f, 1.0f));
                bar->SetFillAmount(1.0f);
            }
        }
    }

    // The finger came up during the drop: bounce if the ball now stands on an obstacle.
    if (destructInARow >= 2 && !mouseDown) {
        if (Platform* next = tower->NextPlatform(); next && CheckPlatformGround(next)) {
            next->ScalePlatform();
            PlayBounceSound();
        }
    }
}

// A null ring is accepted, since it may vanish during the grace time; only its pulse is left out.
void PlayerController::DeathSequence(Platform* platform) {
    if (platform) platform->ScalePlatform();
    DestructPlayer();
    if (projectData) PlaySoundClip(projectData->playerDeathAudioClip, 1.0f);
    // Must come before MouseUp, which would otherwise test for a bounce. It also freezes the combo
    // meter, as Update returns early.
    isEnabled = false;
    SetObjectActive(comboObject, false);
    MouseUp();
    if (GameController* flow = GameObject::FindObjectOfType<GameController>()) flow->GameOver();
}

void PlayerController::DestructPlayer() {
    for (size_t i = 0; i < destructRigidbodies.size(); ++i) {
        Rigidbody* shard = destructRigidbodies[i].Get();
        if (!shard) continue;
        // An earlier death may have blown the shards away, so each goes back to its resting place
        // inside the model first.
        shard->transform()->SetLocalPosition(desctructPlayerPositions[i]);
        shard->gameObject()->SetActive(true);
    }
    Transform* ball = playerTransform.Get();
    if (ball) ball->gameObject()->SetActive(false);
    GameObject* model = playerDestructedModel.Get();
    if (!model) return;
    // The model moves before its position is read below; otherwise the blast would be centred on
    // the old spot.
    if (ball) model->transform()->SetPosition(ball->position());
    model->SetActive(true);
    const glm::vec3 modelPosition = model->transform()->position();
    const glm::vec3 center(modelPosition.x, modelPosition.y, 0.0f);
    for (const Ref<Rigidbody>& shard : destructRigidbodies)
        if (Rigidbody* body = shard.Get())
            body->AddExplosionForce(EXPLOSION_FORCE, center, EXPLOSION_RADIUS, 0.0f, ForceMode::Impulse);
}

void PlayerController::Revive() {
    // Mirrors DestructPlayer. The death already cleared mouseDown, so the ball stays put until a
    // new press.
    for (const Ref<Rigidbody>& shard : destructRigidbodies)
        if (Rigidbody* body = shard.Get()) body->gameObject()->SetActive(false);
    SetObjectActive(playerDestructedModel, false);
    if (Transform* ball = playerTransform.Get()) ball->gameObject()->SetActive(true);
    isEnabled = true;
    GameController::Revive();
}

float PlayerController::DestructSoundPitch(float pitch) {
    // Runs backwards from high to low: 0.25 gives 2 - 0.25 = 1.75, and values outside 0 to 1 are
    // clamped.
    return PITCH_MAX + (PITCH_MIN - PITCH_MAX) * std::clamp(pitch, 0.0f, 1.0f);
}

void PlayerController::PlayDestructSound(float pitch) {
    // Rings call this without holding a ball, so it goes through the instance and stays silent
    // when there is none.
    if (instance && instance->projectData)
        PlaySoundClip(instance->projectData->destructAudioClip, DestructSoundPitch(pitch));
}

void PlayerController::PlayBounceSound() {
    if (instance && instance->projectData) PlaySoundClip(instance->projectData->bounceAudioClip, 1.0f);
}

void PlayerController::PlaySoundClip(const std::shared_ptr<AudioClip>& clip, float pitch) {
    AudioController::PlayEffect(clip, 1.0f, pitch);
}

void PlayerController::SetDown(bool down) {
    if (Animator* animator = playerAnimator.Get()) animator->SetBool(downParameterHash, down);
}

void PlayerController::SetObjectActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* g = object.Get()) g->SetActive(active);
}

}  // namespace game
