/*
 * Moves only the camera's height, easing it towards the target's y plus offsetY on fixed steps,
 * after Init has jumped it there so that the easing starts with no gap.
 */
#include "game/gameplay/CameraFollow.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

using namespace engine;

void CameraFollow::Awake() { refTransform = transform(); }

void CameraFollow::FixedUpdate() { FollowStep(Time::fixedDeltaTime()); }

void CameraFollow::Init() {
    // Falls back to the own transform, so Init also works before Awake has set refTransform.
    Transform* camera = refTransform ? refTransform.Get() : transform();
    Transform* followed = target.Get();
    if (!followed) {
        Log::Warning("CameraFollow: no target to follow on " + gameObject()->name());
        return;
    }
    const glm::vec3 position = camera->position();
    camera->SetPosition({position.x, followed->position().y + offsetY, position.z});
}

void CameraFollow::FollowStep(float fixedDeltaSec) {
    Transform* camera = refTransform.Get();
    Transform* followed = target.Get();
    if (!camera || !followed) return;
    const glm::vec3 position = camera->position();
    // The ball only goes down, so a camera that has reached the floor stays there for the run.
    if (position.y <= minYPosition) return;
    // The clamp keeps a long step from overshooting: at speed 5 a 0.02 s step closes 0.1 of the
    // gap, one of 0.2 s or more closes it all.
    const float factor = std::clamp(fixedDeltaSec * speed, 0.0f, 1.0f);
    const float goal = followed->position().y + offsetY;
    camera->SetPosition({position.x, position.y + (goal - position.y) * factor, position.z});
}

}  // namespace game
