/*
 * Runs a particle effect: a timeline works out how many particles are due, EmitAt creates them
 * from the module settings, and each advance moves them and derives what is drawn. Advance ages
 * and moves the existing particles before it runs the timeline, so newborns start at age 0, and it
 * refreshes the draw values last. Live particles keep moving after emission has ended or been
 * stopped. Emission never grows the shared particle list past Capacity().
 */
#include "engine/effects/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/effects/EffectsSystem.h"

namespace engine {

namespace {

constexpr float STANDARD_GRAVITY = 9.81f;
constexpr float TWO_PI = 6.28318530718f;
// Keeps a zero or negative duration from giving empty loops that use up no time.
constexpr float MIN_DURATION_SEC = 0.001f;
// A frame longer than this many loops of a very short timeline only emits for the first few.
constexpr int MAX_LOOPS_PER_ADVANCE = 8;

// Drawing the height y evenly and then the azimuth spreads directions evenly over the unit sphere;
// two evenly drawn angles would crowd the poles. The max keeps rounding from handing sqrt a
// negative number.
glm::vec3 RandomDirection() {
    const float y = Random::Range(-1.0f, 1.0f);
    const float azimuth = Random::Range(0.0f, TWO_PI);
    const float ring = std::sqrt(std::max(0.0f, 1.0f - y * y));
    return {ring * std::cos(azimuth), y, ring * std::sin(azimuth)};
}

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

ParticleSystem::~ParticleSystem() {
    if (registered) EffectsSystem::Get().Unregister(this);
}

void ParticleSystem::Awake() { particles.reserve(static_cast<size_t>(Capacity())); }

void ParticleSystem::OnEnable() {
    EffectsSystem::Ensure().Register(this);
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    EffectsSystem::Get().Unregister(this);
    StopSelf(StopBehavior::StopEmittingAndClear);
}

int ParticleSystem::Capacity() const { return std::max(0, main.maxParticles); }

void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) {
        PlaySelf();
        return;
    }
    gameObject()->VisitSubtree([](GameObject* g) {
        for (const auto& c : g->Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) ps->PlaySelf();
    });
}

void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    if (!withChildren) {
        StopSelf(behavior);
        return;
    }
    gameObject()->VisitSubtree([behavior](GameObject* g) {
        for (const auto& c : g->Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) ps->StopSelf(behavior);
    });
}

void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        particles.clear();
        return;
    }
    gameObject()->VisitSubtree([](GameObject* g) {
        for (const auto& c : g->Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get())) ps->particles.clear();
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (AliveSelf()) return true;
    if (!withChildren) return false;
    bool alive = false;
    gameObject()->VisitSubtree([&alive](GameObject* g) {
        if (alive) return;
        for (const auto& c : g->Components())
            if (auto* ps = dynamic_cast<ParticleSystem*>(c.get()); ps && ps->AliveSelf()) alive = true;
    });
    return alive;
}

void ParticleSystem::Emit(int count) {
    EmitAt(count);
    // EmitAt leaves `position` at its default, so without this the new particles would sit at the
    // world origin until the next advance.
    RefreshDrawValues();
}

void ParticleSystem::PlaySelf() {
    // A run whose emission has ended does not count as emitting, so it can be restarted while its
    // last particles live; those stay and share the capacity with the new ones.
    if (isEmitting()) return;
    playing = true;
    emissionEnded = false;
    systemTimeSec = 0.0f;
    rateAccumulator = 0.0f;
    // `maxParticles` may have been raised since Awake; reserving here keeps that growth out of the
    // emission.
    if (particles.capacity() < static_cast<size_t>(Capacity())) particles.reserve(static_cast<size_t>(Capacity()));
}

void ParticleSystem::StopSelf(StopBehavior behavior) {
    playing = false;
    emissionEnded = true;
    rateAccumulator = 0.0f;
    if (behavior == StopBehavior::StopEmittingAndClear) particles.clear();
}

// Whatever exceeds the free room is dropped, not postponed: with 95 of 100 particles live, a burst
// of 30 adds 5.
void ParticleSystem::EmitAt(int count) {
    const int capacity = Capacity();
    if (count <= 0 || static_cast<int>(particles.size()) >= capacity) return;
    if (particles.capacity() < static_cast<size_t>(capacity)) particles.reserve(static_cast<size_t>(capacity));
    const bool world = main.simulationSpace == SimulationSpace::World;
    const Transform* t = transform();
    const glm::quat rotation = t->rotation();
    for (int i = 0; i < count && static_cast<int>(particles.size()) < capacity; ++i) {
        Particle p;
        p.lifetimeSec = main.startLifetime.Draw();
        const float speed = main.startSpeed.Draw();
        p.startSize = main.startSize.Draw();
        p.rotationDeg = main.startRotationDeg.Draw();
        p.startColor = main.startColor.Draw();

        glm::vec3 localPos(0.0f);
        glm::vec3 localDir(0.0f, 1.0f, 0.0f);
        if (shape.enabled) {
            switch (shape.shapeType) {
                case ShapeType::Sphere:
                case ShapeType::Hemisphere: {
                    localDir = RandomDirection();
                    if (shape.shapeType == ShapeType::Hemisphere) localDir.y = std::abs(localDir.y);
                    localPos = localDir * (shape.radius * Random::value());
                    break;
                }
                case ShapeType::Cone:
                case ShapeType::Circle: {
                    const float azimuth = Random::Range(0.0f, TWO_PI);
                    // The square root spreads points evenly over the disc, since area grows with
                    // the radius squared. A draw of 0.25 gives fraction 0.5, so with radius 2 and
                    // angle 25 the particle starts 1 unit out and, for a cone, tilts by 12.5
                    // degrees.
                    const float fraction = std::sqrt(Random::value());
                    const glm::vec3 outward(std::cos(azimuth), 0.0f, std::sin(azimuth));
                    localPos = outward * (fraction * shape.radius);
                    if (shape.shapeType == ShapeType::Circle) {
                        localDir = outward;
                    } else {
                        // The edge of the base sprays at the full angle, the centre straight up.
                        const float spread = shape.radius > 0.0f ? fraction : Random::value();
                        const float tilt = glm::radians(shape.angleDeg) * spread;
                        localDir = outward * std::sin(tilt) + glm::vec3(0.0f, std::cos(tilt), 0.0f);
                    }
                    break;
                }
            }
        }
        // World particles are placed once and then ignore the object's later moves; local ones
        // follow it through the matrix in RefreshDrawValues. Only the rotation is applied to the
        // direction, so the object's scale does not change the speed.
        if (world) {
            p.simPosition = t->TransformPoint(localPos);
            p.velocity = rotation * localDir * speed;
        } else {
            p.simPosition = localPos;
            p.velocity = localDir * speed;
        }
        p.size = p.startSize;
        p.color = p.startColor;
        particles.push_back(p);
    }
}

void ParticleSystem::RunTimeline(float deltaSec) {
    if (!playing || emissionEnded) return;
    const float duration = std::max(main.durationSec, MIN_DURATION_SEC);
    float remaining = deltaSec;
    // Each pass covers the frame up to the loop's end and hands the rest to the next: with
    // duration 1, start 0.95 and a step of 0.1, the passes cover 0.95 to 1 and then 0 to 0.05.
    for (int loop = 0; loop < MAX_LOOPS_PER_ADVANCE; ++loop) {
        const float start = systemTimeSec;
        const float end = std::min(start + remaining, duration);
        const bool reachesEnd = end >= duration;
        // Bursts fire once per loop, when the window [start, end) passes their time; the very
        // end of a run that does not loop counts as inside it.
        if (emission.enabled) {
            for (const Burst& burst : emission.bursts) {
                // Half-open windows meet without overlapping, so a burst lying on the border
                // between two frames fires in the later one alone.
                const bool inside = burst.timeSec >= start &&
                                    (burst.timeSec < end || (reachesEnd && !main.looping && burst.timeSec <= end));
                if (inside) EmitAt(burst.count);
            }
            // Fractions carry over between frames: at 10 per second and 0.016 s a frame, each adds
            // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
            rateAccumulator += std::max(0.0f, emission.rateOverTime) * (end - start);
            if (rateAccumulator >= 1.0f) {
                const int due = static_cast<int>(rateAccumulator);
                rateAccumulator -= static_cast<float>(due);
                EmitAt(due);
            }
        }
        remaining -= end - start;
        systemTimeSec = end;
        if (!reachesEnd) return;
        if (!main.looping) {
            emissionEnded = true;
            return;
        }
        systemTimeSec = 0.0f;
        if (remaining <= 0.0f) return;
    }
}

void ParticleSystem::Advance(float scaledDeltaSec, float unscaledDeltaSec) {
    if (!playing && particles.empty()) return;
    const float dt = main.useUnscaledTime ? unscaledDeltaSec : scaledDeltaSec;
    if (dt > 0.0f && !particles.empty()) {
        glm::vec3 gravity(0.0f, -STANDARD_GRAVITY * main.gravityModifier, 0.0f);
        // Local particles are simulated in the object's frame, so world-down has to be turned into
        // that frame or a tilted object would bend the fall.
        if (main.simulationSpace == SimulationSpace::Local) gravity = glm::inverse(transform()->rotation()) * gravity;
        const glm::vec3 gravityStep = gravity * dt;
        for (size_t i = 0; i < particles.size();) {
            Particle& p = particles[i];
            p.ageSec += dt;
            if (p.ageSec >= p.lifetimeSec) {
                // Order does not matter to the renderer, so the last one fills the gap.
                p = particles.back();
                particles.pop_back();
                // The index stays put because the particle moved into this slot has not been aged
                // yet.
                continue;
            }
            p.velocity += gravityStep;
            p.simPosition += p.velocity * dt;
            ++i;
        }
    }
    RunTimeline(dt);
    // A run that does not loop stays playing until its last particle is gone, which is why this
    // comes after both the removal and the timeline.
    if (playing && emissionEnded && particles.empty()) playing = false;
    RefreshDrawValues();
}

void ParticleSystem::RefreshDrawValues() {
    const bool world = main.simulationSpace == SimulationSpace::World;
    const glm::mat4 toWorld = world ? glm::mat4(1.0f) : transform()->localToWorldMatrix();
    for (Particle& p : particles) {
        const float life = std::clamp(p.NormalizedAge(), 0.0f, 1.0f);
        p.position = world ? p.simPosition : glm::vec3(toWorld * glm::vec4(p.simPosition, 1.0f));
        // Starts from the birth size each time, as multiplying the previous result would compound
        // the factor. With multipliers going from 1 to 0, a life of 0.25 gives 0.75.
        p.size = p.startSize;
        if (sizeOverLifetime.enabled)
            p.size *= sizeOverLifetime.startMultiplier +
                      (sizeOverLifetime.endMultiplier - sizeOverLifetime.startMultiplier) * life;
        p.color =
            colorOverLifetime.enabled ? Multiply(p.startColor, colorOverLifetime.color.Evaluate(life)) : p.startColor;
    }
}

}  // namespace engine
