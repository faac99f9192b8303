/*
 * Squashes and stretches the ball's model with a damped spring. Holding the press pulls the spring
 * towards 1 (tall and thin), letting go pulls it back to 0 (round), and each smashed platform adds
 * a kick to its speed. Every LateUpdate steps the spring, then turns its value into the scale and
 * position of the tagged child.
 */
#include "game/gameplay/BallStretch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/gameplay/PlayerController.h"

namespace game {

using namespace engine;

namespace {
// Long frames are stepped in pieces, so the stiff spring stays stable.
constexpr float MAX_STEP_SEC = 1.0f / 120.0f;
}  // namespace

void BallStretch::OnEnable() {
    value = 0.0f;
    speed = 0.0f;
    wasDriving = false;
    if (PlayerController* controller = playerController.Get()) {
        controller->onPlayerDestructPlatform.Add(this, &BallStretch::OnPlayerDestructPlatform);
        // Remembered so that OnDisable unsubscribes from this same controller, even if
        // playerController has changed since.
        subscribedController = controller;
    }
}

void BallStretch::OnDisable() {
    if (PlayerController* controller = subscribedController.Get())
        controller->onPlayerDestructPlatform.Remove(this, &BallStretch::OnPlayerDestructPlatform);
    subscribedController.Reset();
    value = 0.0f;
    speed = 0.0f;
    // With the value back at 0, this leaves the model round while disabled.
    Shape();
}

void BallStretch::LateUpdate() {
    const PlayerController* controller = playerController.Get();
    const bool driving = controller && controller->isEnabled && controller->mouseDown;
    Step(Time::deltaTime(), driving);
    Shape();
}

void BallStretch::OnPlayerDestructPlatform(Platform* /*platform*/) { speed += LANDING_KICK; }

void BallStretch::Step(float deltaSec, bool driving) {
    // Fires once, on the frame the press ends.
    if (wasDriving && !driving) speed += REST_KICK;
    wasDriving = driving;
    const float goal = driving ? 1.0f : 0.0f;
    float left = std::max(deltaSec, 0.0f);
    // A 0.02 s frame takes two steps of 1/120 s and a rest of about 0.0033 s.
    while (left > 0.0f) {
        const float dt = std::min(left, MAX_STEP_SEC);
        // Speed is updated before value, and value uses the new speed; this order keeps the spring
        // steadier than the reverse.
        speed += (STIFFNESS * (goal - value) - DAMPING * speed) * dt;
        value += speed * dt;
        left -= dt;
    }
    // Settled at rest: exactly round, so a still ball is the model as made.
    if (!driving && std::abs(value) < 1e-4f && std::abs(speed) < 1e-3f) value = speed = 0.0f;
    value = std::clamp(value, -1.0f, 1.5f);
}

// Both branches give 1 at 0, so the shape does not jump when the sign changes.
float BallStretch::WidthFor(float s) { return s >= 0.0f ? 1.0f - STRETCH_THINNER * s : 1.0f - SQUASH_WIDER * s; }

float BallStretch::HeightFor(float s) { return s >= 0.0f ? 1.0f + STRETCH_TALLER * s : 1.0f + SQUASH_LOWER * s; }

Transform* BallStretch::Skin() {
    if (Transform* cached = skin.Get()) return cached;
    Transform* own = transform();
    for (int i = 0; i < own->childCount(); ++i) {
        Transform* child = own->GetChild(i);
        if (child->gameObject()->CompareTag(skinTag)) {
            skin = child;
            return child;
        }
    }
    return nullptr;
}

void BallStretch::Shape() {
    Transform* model = Skin();
    if (!model) return;
    const float width = WidthFor(value), height = HeightFor(value);
    model->SetLocalScale(glm::vec3(width, height, width));
    // The foot stays where the round ball's foot is: on the ring.
    model->SetLocalPosition(glm::vec3(0.0f, (height - 1.0f) * ballRadius, 0.0f));
}

}  // namespace game
