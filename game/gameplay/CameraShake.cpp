/*
 * Turns one decaying trauma value into a view shift and roll for the camera. Shake and AddTrauma
 * only raise the value; the picture changes when LateUpdate runs Advance, which moves the noise
 * on, lets the trauma decay and calls Apply. Stop goes through Apply too, so the view is back at
 * rest without waiting for a frame.
 */
#include "game/gameplay/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace game {

using namespace engine;

namespace {

// A repeatable value in -1..1 for each whole step of channel `channel`.
float Lattice(std::uint32_t seed, std::uint32_t channel, std::int64_t step) {
    std::uint32_t h = seed ^ (channel * 0x9e3779b9u) ^ static_cast<std::uint32_t>(step * 0x85ebca6bLL);
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Maps the low 16 bits evenly onto the range: 0 gives -1, 65535 gives 1.
    return static_cast<float>(h & 0xffffu) / 32767.5f - 1.0f;
}

// Value noise: the lattice values eased into one another, so the shake wanders rather than jitters.
float Noise(std::uint32_t seed, std::uint32_t channel, float t) {
    const float floorT = std::floor(t);
    const auto step = static_cast<std::int64_t>(floorT);
    const float f = t - floorT;
    // Smoothstep has zero slope at both ends, so neighbouring spans join without a kink.
    const float s = f * f * (3.0f - 2.0f * f);
    const float a = Lattice(seed, channel, step), b = Lattice(seed, channel, step + 1);
    return a + (b - a) * s;
}

}  // namespace

CameraShake* CameraShake::instance = nullptr;

void CameraShake::Awake() {
    instance = this;
    if (!camera) camera = GetComponent<Camera>();
}

void CameraShake::LateUpdate() { Advance(Time::deltaTime()); }

void CameraShake::OnDisable() { Stop(); }

void CameraShake::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraShake::Shake(float level) { traumaValue = std::clamp(std::max(traumaValue, level), 0.0f, 1.0f); }

void CameraShake::AddTrauma(float amount) { traumaValue = std::clamp(traumaValue + amount, 0.0f, 1.0f); }

void CameraShake::Stop() {
    traumaValue = 0.0f;
    Apply();
}

void CameraShake::Advance(float deltaSec) {
    // At rest nothing is written; the step that brings the trauma to 0 has already applied the
    // zero shift.
    if (traumaValue <= 0.0f && currentOffset == glm::vec3(0.0f) && currentRollDeg == 0.0f) return;
    noiseTime += std::max(deltaSec, 0.0f) * frequencyHz;
    traumaValue = std::max(traumaValue - std::max(deltaSec, 0.0f) * decayPerSec, 0.0f);
    Apply();
}

void CameraShake::Apply() {
    // Trauma 0.5 gives strength 0.25, so with maxOffset 0.2 each axis moves at most 0.05.
    const float strength = traumaValue * traumaValue;
    if (strength <= 0.0f) {
        currentOffset = glm::vec3(0.0f);
        currentRollDeg = 0.0f;
    } else {
        currentOffset = glm::vec3(Noise(seed, 0, noiseTime), Noise(seed, 1, noiseTime), 0.0f) * (maxOffset * strength);
        currentRollDeg = Noise(seed, 2, noiseTime) * maxRollDeg * strength;
    }
    if (Camera* c = camera.Get()) c->SetViewShift(currentOffset, currentRollDeg);
}

}  // namespace game
