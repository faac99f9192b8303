#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

// Shakes the camera by a trauma value from 0 to 1 that decays at a steady rate to exactly 0.
// The view is moved sideways and up and rolled a little, by trauma squared (a light knock
// barely moves, a hard one jolts) along smooth noise drawn from `seed`, so a run shakes the same
// way every time. Only the camera's view shift moves: its transform, and with it the follow
// rule that places it, is never touched. Lives on the main camera's object.
class CameraShake : public engine::Behaviour {
public:
    // The shake of the scene's main camera, for whatever wants to knock it.
    static CameraShake* instance;

    CameraShake() = default;
    CameraShake(const CameraShake&) = delete;
    CameraShake& operator=(const CameraShake&) = delete;

    // On creation: becomes the instance and finds the camera on its object.
    void Awake() override;
    // Every frame, after the camera has been placed: the shake advances by the frame's time.
    void LateUpdate() override;
    // The view goes back to rest; clears the instance if it is this one.
    void OnDisable() override;
    void OnDestroy() override;

    // Raises the trauma to at least `level` (0..1): repeated knocks of one strength keep the
    // shake at that strength instead of adding up.
    void Shake(float level);
    // Adds to the trauma, up to 1: for one-off blows on top of whatever is shaking.
    void AddTrauma(float amount);
    // Ends the shake at once and puts the view back.
    void Stop();
    // Moves the shake on by `deltaSec` and applies it to the camera's view.
    void Advance(float deltaSec);

    float trauma() const { return traumaValue; }
    // The view's current shift in the camera's axes, and its roll.
    glm::vec3 offset() const { return currentOffset; }
    float rollDeg() const { return currentRollDeg; }

    engine::Ref<engine::Camera> camera;
    // At full trauma: the largest shift (world units) and roll.
    float maxOffset = 0.2f;
    float maxRollDeg = 1.6f;
    // How fast the noise wanders, and how much trauma goes per second.
    float frequencyHz = 22.0f;
    float decayPerSec = 1.8f;
    std::uint32_t seed = 0x5eed;

private:
    void Apply();

    float traumaValue = 0.0f;
    float noiseTime = 0.0f;
    glm::vec3 currentOffset{0.0f};
    float currentRollDeg = 0.0f;
};

}  // namespace game
