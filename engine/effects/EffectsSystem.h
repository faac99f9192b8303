#pragma once

#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class Animator;
class ParticleSystem;
class TrailRenderer;

// Advances the enabled animators, particle systems and trails after LateUpdate (frame
// phase 7), in that order: animations move objects, emitters then spawn from the new
// places, and trails record where things ended up. Components join while they are active
// and enabled; the walk allocates nothing, and a component switched off or on during the
// walk (by an animation event, say) is skipped or waits for the next frame.
class EffectsSystem : public FrameSystem {
public:
    // The one system, without touching the runtime.
    static EffectsSystem& Get();
    // The one system, added to the current Runtime if it is not there yet (idempotent).
    // Call it outside other systems' hooks: the Runtime walks its system list in those.
    static EffectsSystem& Ensure();

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    void Register(ParticleSystem* system);
    void Unregister(ParticleSystem* system);
    void Register(TrailRenderer* trail);
    void Unregister(TrailRenderer* trail);

    void OnAdvance(float scaledDeltaSec, float unscaledDeltaSec) override;

    // What the renderer draws: the enabled components on active objects, in joining order.
    // Outside the advance walk these hold no null entries.
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems.items; }
    const std::vector<TrailRenderer*>& Trails() const { return trails.items; }
    const std::vector<Animator*>& Animators() const { return animators.items; }

private:
    template <typename T>
    struct Registry {
        std::vector<T*> items;
        bool holes = false;
    };
    template <typename T>
    void Add(Registry<T>& registry, T* item);
    template <typename T>
    void Remove(Registry<T>& registry, T* item);
    template <typename T>
    void Compact(Registry<T>& registry);

    EffectsSystem();
    ~EffectsSystem() override;

    Registry<Animator> animators;
    Registry<ParticleSystem> particleSystems;
    Registry<TrailRenderer> trails;
    bool walking = false;
};

}  // namespace engine
