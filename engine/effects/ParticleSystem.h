#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/effects/ColorRange.h"
#include "engine/effects/FloatRange.h"
#include "engine/effects/Gradient.h"
#include "engine/effects/Particle.h"

namespace engine {

class Material;

// Emits, moves and ages particles; the renderer draws Particles(). It advances after
// LateUpdate (frame phase 7) while its object is active and it is enabled. Deactivating the
// object stops and clears it; activating it again plays it anew when `main.playOnAwake` is set.
// Particles live in storage reserved for `main.maxParticles`, so playing allocates nothing.
class ParticleSystem : public Behaviour {
public:
    enum class SimulationSpace { World, Local };
    enum class StopBehavior { StopEmitting, StopEmittingAndClear };
    // Shapes emit around the object's local +Y axis (cone, hemisphere) or in its XZ plane (circle).
    enum class ShapeType { Sphere, Hemisphere, Cone, Circle };

    struct MainModule {
        float durationSec = 5.0f;
        bool looping = true;
        bool playOnAwake = true;
        FloatRange startLifetime{5.0f};
        FloatRange startSpeed{5.0f};
        FloatRange startSize{1.0f};
        FloatRange startRotationDeg{0.0f};
        ColorRange startColor{};
        // Multiplies the standard gravity of 9.81 m/s² pulling along world -Y.
        float gravityModifier = 0.0f;
        SimulationSpace simulationSpace = SimulationSpace::Local;
        int maxParticles = 1000;
        // Run on real time, so the effect plays on while the game is paused.
        bool useUnscaledTime = false;
        // Drawn after the world without the depth test: a glow that shines over whatever
        // stands in front of it (the shards of a smashed ring round the ball).
        bool drawOnTop = false;
    };
    struct Burst {
        float timeSec = 0.0f;
        int count = 0;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ShapeType shapeType = ShapeType::Cone;
        float radius = 1.0f;
        float angleDeg = 25.0f;  // cone only
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Gradient color;  // multiplies the start colour
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float startMultiplier = 1.0f;  // linear from birth to death
        float endMultiplier = 1.0f;
    };

    ParticleSystem() = default;
    ~ParticleSystem() override;

    // Reserves the particle storage.
    void Awake() override;
    // Joins the effects advance; plays when `main.playOnAwake`.
    void OnEnable() override;
    // Leaves the advance, stopped and cleared.
    void OnDisable() override;

    // Starts the timeline from 0; does nothing while already emitting. Child systems
    // (on objects below this one) too unless told otherwise.
    void Play(bool withChildren = true);
    // Ends emission; the live particles play out (or vanish with StopEmittingAndClear).
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    // Removes every live particle; emission goes on if playing.
    void Clear(bool withChildren = true);
    // Emits `count` particles at once, playing or not.
    void Emit(int count);

    // Playing from Play until Stop, or until a non-looping run has ended and its last particle died.
    bool isPlaying() const { return playing; }
    bool isEmitting() const { return playing && !emissionEnded; }
    bool isStopped() const { return !playing && particles.empty(); }
    // Still emitting or has live particles; with children, any system below counts too.
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles.size()); }
    // Seconds into the current loop of the timeline.
    float time() const { return systemTimeSec; }

    // Called by the EffectsSystem once per frame.
    void Advance(float scaledDeltaSec, float unscaledDeltaSec);

    const std::vector<Particle>& Particles() const { return particles; }

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    std::shared_ptr<Material> material;

private:
    friend class EffectsSystem;

    bool AliveSelf() const { return isEmitting() || !particles.empty(); }
    void PlaySelf();
    void StopSelf(StopBehavior behavior);
    void EmitAt(int count);
    void RunTimeline(float deltaSec);
    void RefreshDrawValues();
    int Capacity() const;

    std::vector<Particle> particles;
    bool playing = false;
    bool emissionEnded = false;
    float systemTimeSec = 0.0f;
    float rateAccumulator = 0.0f;
    bool registered = false;
};

}  // namespace engine
