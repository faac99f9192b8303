/*
 * Plays the moment of the ball's death: shake, flash, flying shards, spray, a splat on the ring
 * and a blinking obstacle. LateUpdate watches for the change into and out of the dead state,
 * calling Hit on the first and CleanUp on the second. Hit sets everything off and starts `age`,
 * the clock by which Advance grows the splat and runs the blink; a negative age means that nothing
 * is playing. CleanUp undoes what the hit put on the ring and its parts, and Hit also calls it
 * first, so each death starts from a clean state.
 */
#include "game/gameplay/DeathBeat.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/RingLayout.h"
#include "game/gameplay/ScreenFlash.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"
#include "tween/Ease.h"

namespace game {

using namespace engine;

namespace {

constexpr float PI = glm::pi<float>();

float EaseOutCubic(float t) { return tween::Evaluate(tween::Ease::OutCubic, t); }

// A hot blink at the hit, a second smaller one, then back to dark.
float SegmentIntensity(float ageSec) {
    const float t = std::clamp(ageSec / DeathBeat::SEGMENT_FLASH_SEC, 0.0f, 1.0f);
    // The cosine makes two full turns under a falling line: 1 at the hit, 0.15 at a quarter of the
    // time, 0.5 at half, 0.05 at three quarters and 0 at the end.
    return (1.0f - t) * (0.6f + 0.4f * std::cos(t * 4.0f * PI));
}

}  // namespace

void DeathBeat::Start() {
    // Room set aside up front, so that a usual hit need not allocate in the middle of play.
    probeResults.reserve(8);
    flashedParts.reserve(4);
    if (Transform* s = splat.Get()) s->gameObject()->SetActive(false);
}

void DeathBeat::LateUpdate() {
    const PlayerController* ball = playerController.Get();
    const GameObject* shattered = ball ? ball->playerDestructedModel.Get() : nullptr;
    // A disabled controller alone does not count as death; the shattered model must be switched on
    // as well.
    const bool dead = ball && !ball->isEnabled && shattered && shattered->activeSelf();
    if (dead && !wasDead) Hit();
    if (!dead && wasDead) CleanUp();
    wasDead = dead;
    // Runs after Hit, so the splat and the blink already move on in the frame of the death.
    Advance(Time::deltaTime());
}

// Looked up at each hit instead of being kept, because the skin model can be replaced at run time.
// Null when no renderer carries the tag; Hit then uses white and leaves the shards' material as it
// is.
MeshRenderer* DeathBeat::Skin() const {
    const PlayerController* ball = playerController.Get();
    const Transform* mover = ball ? ball->playerTransform.Get() : nullptr;
    if (!mover) return nullptr;
    for (MeshRenderer* renderer : mover->gameObject()->GetComponentsInChildren<MeshRenderer>(true))
        if (renderer->gameObject()->CompareTag(skinTag)) return renderer;
    return nullptr;
}

void DeathBeat::Hit() {
    // Has to precede the rest: it stops the shake and the flash, sets age to -1, and clears old
    // overrides that FindKillingSegment would otherwise read as the segment's own colour.
    CleanUp();
    age = 0.0f;
    if (CameraShake* camera = shake.Get()) camera->Shake(HIT_SHAKE);
    if (ScreenFlash* screen = flash.Get())
        screen->Flash(Color(hitFlashColor.r, hitFlashColor.g, hitFlashColor.b, HIT_FLASH_ALPHA), HIT_FLASH_SEC);

    const MeshRenderer* skin = Skin();
    const std::shared_ptr<Material> skinMaterial = skin ? skin->sharedMaterial() : nullptr;
    const Color ballColor = skin ? skin->EffectiveColor() : Color::White();
    BurstShards(skinMaterial);
    if (ParticleSystem* drops = spray.Get()) {
        const PlayerController* ball = playerController.Get();
        if (const Transform* mover = ball ? ball->playerTransform.Get() : nullptr)
            drops->transform()->SetPosition(mover->position());
        // Drops range from the ball's colour to the same colour taken 35% towards white.
        drops->main.startColor = ColorRange(ballColor, Color::Lerp(ballColor, Color::White(), 0.35f));
        drops->gameObject()->SetActive(true);
        drops->Play();
    }
    // Fills flashedParts and segmentColor, which PaintSegment below depends on.
    FindKillingSegment();
    LaySplat(ballColor);
    PaintSegment(SegmentIntensity(0.0f));
    PlayImpactSound();
}

void DeathBeat::BurstShards(const std::shared_ptr<Material>& skinMaterial) {
    const PlayerController* ball = playerController.Get();
    GameObject* shattered = ball ? ball->playerDestructedModel.Get() : nullptr;
    if (!shattered) return;
    // The pieces are the ball's own: its material, pattern and all.
    if (skinMaterial)
        for (MeshRenderer* shard : shattered->GetComponentsInChildren<MeshRenderer>(true))
            shard->SetSharedMaterial(skinMaterial);
    // Behind is towards the tower's axis, which the ball faces away from.
    const glm::vec3 ballCentre = shattered->transform()->position();
    // The direction from the tower's axis to the ball, height ignored: a ball at (0, 5, 2) gives
    // (0, 0, 1). On the axis itself there is no direction to normalize, so +z stands in.
    const glm::vec3 outwards = glm::length(glm::vec2(ballCentre.x, ballCentre.z)) > 1e-4f
                                   ? glm::normalize(glm::vec3(ballCentre.x, 0.0f, ballCentre.z))
                                   : glm::vec3(0.0f, 0.0f, 1.0f);
    // With the blast centred between the ball and the axis, the pieces are thrown away from the
    // tower.
    const glm::vec3 centre = ballCentre - outwards * BURST_BEHIND;
    float k = 0.0f;
    for (const Ref<Rigidbody>& shard : ball->destructRigidbodies) {
        Rigidbody* body = shard.Get();
        if (!body || !body->gameObject()->activeInHierarchy()) continue;
        body->AddExplosionForce(BURST_IMPULSE, centre, 0.0f, BURST_LIFT, ForceMode::Impulse);
        // A turn of its own for each piece, the same every time.
        k += 1.0f;
        // The spin depends only on the piece's place among the active ones, as skipped pieces do
        // not advance k.
        body->SetAngularVelocity(glm::vec3(std::sin(k * 1.9f), std::cos(k * 2.7f), std::sin(k * 3.1f)) * BURST_SPIN);
    }
}

// Finds the obstacle parts under the ball and remembers them for the blink. With no ring, no ball
// or no obstacle in reach the list stays empty, and painting does nothing.
void DeathBeat::FindKillingSegment() {
    flashedParts.clear();
    const PlayerController* ball = playerController.Get();
    const LevelController* tower = levelController.Get();
    Platform* ring = tower ? tower->NextPlatform() : nullptr;
    const Transform* mover = ball ? ball->playerTransform.Get() : nullptr;
    if (!ring || !mover) return;
    // The probe the ball itself died by: a small sphere on the ring, straight under the ball.
    const glm::vec3 at(mover->position().x, ring->transform()->position().y, mover->position().z);
    Physics::OverlapSphere(at, RingLayout::PROBE_RADIUS, probeResults);
    for (Collider* collider : probeResults) {
        if (!collider->CompareTag(Platform::OBSTACLE_TAG)) continue;
        if (auto* renderer = collider->gameObject()->GetComponent<MeshRenderer>()) {
            // Read before anything is painted. The first part's colour serves for all of them, so
            // they blink as one.
            if (flashedParts.empty()) segmentColor = renderer->EffectiveColor();
            flashedParts.emplace_back(renderer);
        }
    }
}

void DeathBeat::LaySplat(const Color& color) {
    Transform* mark = splat.Get();
    const PlayerController* ball = playerController.Get();
    const LevelController* tower = levelController.Get();
    Platform* ring = tower ? tower->NextPlatform() : nullptr;
    const Transform* mover = ball ? ball->playerTransform.Get() : nullptr;
    if (!mark || !ring || !mover) return;
    mark->gameObject()->SetActive(true);
    // On the ring, so it turns with the tower.
    mark->SetParent(ring->transform(), false);
    // Half the thickness leads from the ring's middle to its upper face, and SPLAT_LIFT keeps the
    // mark just clear of it.
    const float top = ring->transform()->position().y + RingLayout::RING_THICKNESS * 0.5f + SPLAT_LIFT;
    mark->SetPosition(glm::vec3(mover->position().x, top, mover->position().z));
    // A random turn about the vertical keeps the marks from looking alike.
    mark->SetLocalEulerAngles(glm::vec3(0.0f, static_cast<float>(Random::Range(0, 360)), 0.0f));
    mark->SetLocalScale(glm::vec3(0.3f));
    if (MeshRenderer* renderer = splatRenderer.Get()) renderer->SetOverrideColor(Material::COLOR_PROPERTY, color);
}

// Intensity 0 shows the segment's own colour, 1 the full flash colour.
void DeathBeat::PaintSegment(float intensity) {
    const Color shown = Color::Lerp(segmentColor, segmentFlashColor, std::clamp(intensity, 0.0f, 1.0f));
    for (const Ref<MeshRenderer>& part : flashedParts)
        if (MeshRenderer* renderer = part.Get()) renderer->SetOverrideColor(Material::COLOR_PROPERTY, shown);
}

void DeathBeat::Advance(float deltaSec) {
    if (age < 0.0f) return;
    age += std::max(deltaSec, 0.0f);
    if (Transform* mark = splat.Get(); mark && mark->gameObject()->activeSelf()) {
        // Fast at first, then settling: halfway through the growth the ease is 0.875, which makes
        // the width about 0.91.
        const float grow = EaseOutCubic(std::min(age / SPLAT_GROW_SEC, 1.0f));
        const float s = 0.3f + 0.7f * grow;
        mark->SetLocalScale(glm::vec3(s, 1.0f, s));
    }
    if (!flashedParts.empty()) {
        if (age < SEGMENT_FLASH_SEC) {
            PaintSegment(SegmentIntensity(age));
        } else {
            // Dropping the override, rather than painting the old colour, hands the look back to
            // the material. Emptying the list makes this happen once per hit.
            for (const Ref<MeshRenderer>& part : flashedParts)
                if (MeshRenderer* renderer = part.Get()) renderer->ClearOverrides();
            flashedParts.clear();
        }
    }
}

void DeathBeat::CleanUp() {
    age = -1.0f;
    if (CameraShake* camera = shake.Get()) camera->Stop();
    if (ScreenFlash* screen = flash.Get()) screen->Stop();
    for (const Ref<MeshRenderer>& part : flashedParts)
        if (MeshRenderer* renderer = part.Get()) renderer->ClearOverrides();
    flashedParts.clear();
    if (Transform* mark = splat.Get()) {
        // Takes the mark off the ring and back under this object, so that it no longer shares the
        // ring's fate and can be used for the next death.
        mark->SetParent(transform(), false);
        mark->gameObject()->SetActive(false);
    }
    if (ParticleSystem* drops = spray.Get()) drops->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
}

bool DeathBeat::splatShown() const {
    const Transform* mark = splat.Get();
    // Checks the whole hierarchy, so a splat on a ring that is switched off does not count as
    // shown.
    return mark && mark->gameObject()->activeInHierarchy();
}

void DeathBeat::PlayImpactSound() const {
    if (projectData) AudioController::PlayEffect(projectData->impactAudioClip);
}

}  // namespace game
