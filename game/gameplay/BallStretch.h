#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

class PlayerController;
class Platform;

// The ball's body while it drives: it stretches along its motion (taller, thinner, its foot
// kept on the ring) as long as the finger drives it down, gives a small squash at every ring it
// lands on, and squashes and wobbles back when it comes to rest. A spring on one value does it:
// 1 is fully stretched, 0 round, below 0 squashed. It shapes the skin model (the child tagged
// skinTag), which the shop replaces at run time; the bouncing rig it sits on is the animator's.
class BallStretch : public engine::Behaviour {
public:
    static constexpr float STRETCH_TALLER = 0.42f;
    static constexpr float STRETCH_THINNER = 0.2f;
    static constexpr float SQUASH_LOWER = 0.38f;
    static constexpr float SQUASH_WIDER = 0.3f;
    // The spring: stiffness (per second squared) and damping (per second); under-damped, so it wobbles.
    static constexpr float STIFFNESS = 700.0f;
    static constexpr float DAMPING = 20.0f;
    // Kicks to the spring's speed: each ring smashed, and coming to rest after a drive.
    static constexpr float LANDING_KICK = -7.0f;
    static constexpr float REST_KICK = -22.0f;

    BallStretch() = default;
    BallStretch(const BallStretch&) = delete;
    BallStretch& operator=(const BallStretch&) = delete;

    // Listens to the ball's smashes while active; inactive (the ball shattered) the skin is round.
    void OnEnable() override;
    void OnDisable() override;
    // Every frame, after the drops of the frame have moved the ball: the spring and the shape.
    void LateUpdate() override;

    void OnPlayerDestructPlatform(Platform* platform);
    // Moves the spring on by `deltaSec` towards its goal (stretched while `driving`).
    void Step(float deltaSec, bool driving);

    float stretch() const { return value; }
    // The skin's scale for a spring value: x and z alike.
    static float WidthFor(float stretch);
    static float HeightFor(float stretch);

    engine::Ref<PlayerController> playerController;
    const char* skinTag = "Ball";
    float ballRadius = 0.22f;

private:
    engine::Transform* Skin();
    void Shape();

    engine::Ref<PlayerController> subscribedController;
    engine::Ref<engine::Transform> skin;
    float value = 0.0f;
    float speed = 0.0f;
    bool wasDriving = false;
};

}  // namespace game
