#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

namespace game {

// Keeps the camera a fixed height above the ball and eases it down after the ball as it
// drives through the tower, until the camera reaches the floor height.
class CameraFollow : public engine::Behaviour {
public:
    CameraFollow() = default;
    CameraFollow(const CameraFollow&) = delete;
    CameraFollow& operator=(const CameraFollow&) = delete;

    // On creation: remembers the camera's own transform.
    void Awake() override;
    // Every fixed step: the follow step.
    void FixedUpdate() override;

    // Puts the camera at the target's height plus offsetY; called once the ball has been placed.
    void Init();
    // Closes fixedDeltaSec * speed (at most all) of the height gap, while above minYPosition.
    void FollowStep(float fixedDeltaSec);

    engine::Ref<engine::Transform> target;
    float offsetY = 2.0f;
    float speed = 5.0f;
    float minYPosition = 5.0f;
    engine::Ref<engine::Transform> refTransform;
};

}  // namespace game
