#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/gameplay/RingLayout.h"
#include "tween/TweenHandle.h"

namespace engine {
class Animator;
class AudioClip;
class Collider;
class GameObject;
class Image;
class ParticleSystem;
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class LevelController;
class Platform;
class ProjectData;

// The ball: while the pointer is held a descent routine drops it one ring every 0.05 s,
// smashing each ring whose segment under the ball is breakable; an obstacle there ends the
// run unless the combo is reached. Smashing many rings in one press fills the combo meter.
class PlayerController : public engine::Behaviour {
public:
    static constexpr float PITCH_MIN = 1.0f;
    static constexpr float PITCH_MAX = 2.0f;
    static constexpr float DESCENT_STEP_SEC = RingLayout::DESCENT_STEP_SEC;
    static constexpr float DROP_DURATION_SEC = 0.05f;
    static constexpr float GRACE_TIME_SEC = RingLayout::GRACE_TIME_SEC;
    static constexpr float PROBE_RADIUS = RingLayout::PROBE_RADIUS;
    static constexpr float COMBO_WARNING_LEVEL = 0.2f;
    static constexpr long long VIBRATE_MILLISECONDS = 10;
    static constexpr const char* DOWN_PARAMETER = "Down";

    // The ball of the scene; the static sound operations use it.
    static PlayerController* instance;

    using OnPlayerDown = engine::Event<bool>;
    using OnPlayerDestructPlatform = engine::Event<Platform*>;
    using OnGameStarted = engine::Event<>;

    PlayerController() = default;
    PlayerController(const PlayerController&) = delete;
    PlayerController& operator=(const PlayerController&) = delete;

    // On creation: becomes the instance, finds the shards, reads the combo settings.
    void Awake() override;
    // Every frame while enabled for play: presses, releases and the combo meter.
    void Update() override;
    // Cancels the drop in flight and clears the instance if it is this one.
    void OnDestroy() override;

    // Stands the ball on the tower's top ring (when there is one).
    void Init();
    void _onClickTapToStart();
    // Release handling: bounce on an obstacle after a run of smashes, `Down` off, event raised.
    void MouseUp();
    // Whether an obstacle part of `platform` lies directly under the ball.
    bool CheckPlatformGround(Platform* platform);
    // The descent of one press; at most one runs at a time.
    engine::Routine JumpRoutine();
    // Shows the shattered ball in the ball's place and blows its shards apart.
    void DestructPlayer();
    // Makes the ball whole again and lets it play on from where it died.
    void Revive();

    // Smash sound at 2 - clamp(pitch, 0, 1): ring 0 sounds at 2.0, the top ring near 1.0.
    static void PlayDestructSound(float pitch);
    static void PlayBounceSound();
    static float DestructSoundPitch(float pitch);

    engine::Ref<engine::Transform> playerTransform;
    engine::Ref<engine::Animator> playerAnimator;
    engine::Ref<engine::GameObject> playerDestructedModel;
    engine::Ref<engine::ParticleSystem> playerTrailParticleSystem;
    std::shared_ptr<ProjectData> projectData;
    float playerOffset = 0.45f;
    engine::Ref<LevelController> levelController;
    engine::Ref<engine::GameObject> comboObject;
    engine::Ref<engine::Image> comboFillbarImage;
    engine::Ref<engine::GameObject> comboWarningObject;
    engine::Ref<engine::ParticleSystem> comboParticleSystem;

    int comboStartColums = 5;
    int comboRequireColums = 10;
    float comboActiveTime = 1.0f;
    float comboTimePerDestruct = 0.1f;
    bool isComboEnabled = false;
    float comboTimer = 0.0f;
    bool isComboReached = false;
    int destructInARow = 0;
    int downParameterHash = 0;
    engine::RoutineHandle jumpRoutine;
    tween::TweenHandle movementTween;
    std::vector<engine::Ref<engine::Rigidbody>> destructRigidbodies;
    std::vector<glm::vec3> desctructPlayerPositions;

    OnPlayerDown onPlayerDown;
    OnPlayerDestructPlatform onPlayerDestructPlatform;
    OnGameStarted onGameStarted;

    bool isEnabled = true;
    bool isGameStarted = false;
    bool mouseDown = false;
    bool isStart = false;

private:
    // The one-ring drop onto `platform`; its completion smashes that ring.
    void StartDrop(Platform* platform);
    // Completion of a drop: score, smash, event, then the win test and the combo build-up.
    void DestructStep(Platform* platform);
    void DeathSequence(Platform* platform);
    void SetDown(bool down);
    static void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active);
    static void PlaySoundClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch);

    // While the current descent routine may go on; the win clears it from a smash step.
    bool jump = false;
    std::vector<engine::Collider*> probeResults;
};

}  // namespace game
