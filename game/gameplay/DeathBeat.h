#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class Collider;
class Material;
class MeshRenderer;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class CameraShake;
class LevelController;
class PlayerController;
class ProjectData;
class ScreenFlash;

// The world's half of a death, from the hit for about half a second: the camera shakes hard,
// the screen flashes red, the dark segment that ended the run flashes, the ball bursts into
// pieces of its own colour (the shattered ball's shards take the skin's material, a spray of
// drops its colour) and leaves a splat of that colour on the ring where it hit. It watches the
// ball rather than changing it: the ball disabled with its shattered model on is the hit, the
// ball enabled again is the revive, which takes every trace of it away.
class DeathBeat : public engine::Behaviour {
public:
    static constexpr float HIT_SHAKE = 1.0f;
    static constexpr float HIT_FLASH_ALPHA = 0.32f;
    static constexpr float HIT_FLASH_SEC = 0.3f;
    static constexpr float SEGMENT_FLASH_SEC = 0.5f;
    static constexpr float SPLAT_GROW_SEC = 0.12f;
    // The splat lies this far over the ring's top face, clear of it in the depth buffer.
    static constexpr float SPLAT_LIFT = 0.012f;
    // On top of the shatter's own push (from the tower's axis), the pieces burst out from a point
    // just behind and under the ball's centre, so every piece, the middle one too, flies up and
    // out towards the camera, each set spinning; they fall back within half a second.
    static constexpr float BURST_IMPULSE = 2.2f;
    static constexpr float BURST_BEHIND = 0.12f;
    static constexpr float BURST_LIFT = 0.12f;
    static constexpr float BURST_SPIN = 14.0f;

    DeathBeat() = default;
    DeathBeat(const DeathBeat&) = delete;
    DeathBeat& operator=(const DeathBeat&) = delete;

    // On creation: the splat and the spray wait hidden under this object.
    void Start() override;
    // Every frame, after the routines (where the ball dies) and the revive buttons: starts,
    // plays or clears the beat.
    void LateUpdate() override;

    // The beat from the ball's current state (it has just shattered).
    void Hit();
    // Every trace of the beat gone: no shake, no flash, no splat, no spray, the segment dark again.
    void CleanUp();
    void Advance(float deltaSec);

    bool playing() const { return age >= 0.0f; }
    bool splatShown() const;
    bool segmentFlashing() const { return !flashedParts.empty(); }

    engine::Ref<PlayerController> playerController;
    engine::Ref<LevelController> levelController;
    engine::Ref<CameraShake> shake;
    engine::Ref<ScreenFlash> flash;
    engine::Ref<engine::Transform> splat;
    engine::Ref<engine::MeshRenderer> splatRenderer;
    engine::Ref<engine::ParticleSystem> spray;
    std::shared_ptr<ProjectData> projectData;
    // The ball's skin is the child of the moving object carrying this tag.
    const char* skinTag = "Ball";
    // The killing segment lights up in this colour and fades back to its own.
    engine::Color segmentFlashColor{1.0f, 0.28f, 0.22f, 1.0f};
    engine::Color hitFlashColor{1.0f, 0.22f, 0.16f, 1.0f};

private:
    engine::MeshRenderer* Skin() const;
    void BurstShards(const std::shared_ptr<engine::Material>& skinMaterial);
    void FindKillingSegment();
    void LaySplat(const engine::Color& color);
    void PaintSegment(float intensity);
    void PlayImpactSound() const;

    std::vector<engine::Collider*> probeResults;
    std::vector<engine::Ref<engine::MeshRenderer>> flashedParts;
    engine::Color segmentColor = engine::Color::Black();
    float age = -1.0f;
    bool wasDead = false;
};

}  // namespace game
