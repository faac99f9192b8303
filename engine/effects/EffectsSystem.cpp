#include "engine/effects/EffectsSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TrailRenderer.h"

namespace engine {

namespace {
// Components destroyed during static teardown must not reach a system already gone.
bool systemAlive = false;
}  // namespace

EffectsSystem::EffectsSystem() { systemAlive = true; }

EffectsSystem::~EffectsSystem() { systemAlive = false; }

EffectsSystem& EffectsSystem::Get() {
    static EffectsSystem system;
    return system;
}

EffectsSystem& EffectsSystem::Ensure() {
    EffectsSystem& system = Get();
    if (Runtime* runtime = Runtime::Current()) runtime->AddSystem(&system, SystemOrder::Effects);
    return system;
}

template <typename T>
void EffectsSystem::Add(Registry<T>& registry, T* item) {
    if (!systemAlive || item->registered) return;
    item->registered = true;
    registry.items.push_back(item);
}

template <typename T>
void EffectsSystem::Remove(Registry<T>& registry, T* item) {
    if (!systemAlive || !item->registered) return;
    item->registered = false;
    auto it = std::find(registry.items.begin(), registry.items.end(), item);
    if (it == registry.items.end()) return;
    if (walking) {
        // The walk reads by index: leave a hole and close it when the walk is over.
        *it = nullptr;
        registry.holes = true;
    } else {
        registry.items.erase(it);
    }
}

template <typename T>
void EffectsSystem::Compact(Registry<T>& registry) {
    if (!registry.holes) return;
    std::erase(registry.items, nullptr);
    registry.holes = false;
}

void EffectsSystem::Register(Animator* animator) { Add(animators, animator); }
void EffectsSystem::Unregister(Animator* animator) { Remove(animators, animator); }
void EffectsSystem::Register(ParticleSystem* system) { Add(particleSystems, system); }
void EffectsSystem::Unregister(ParticleSystem* system) { Remove(particleSystems, system); }
void EffectsSystem::Register(TrailRenderer* trail) { Add(trails, trail); }
void EffectsSystem::Unregister(TrailRenderer* trail) { Remove(trails, trail); }

void EffectsSystem::OnAdvance(float scaledDeltaSec, float unscaledDeltaSec) {
    // Each list is walked over the count it had when its walk began: whatever joins a list
    // during its own walk starts next frame (a splash played by an animation event joins
    // the particle list before that walk, so it starts in this frame).
    walking = true;
    const size_t animatorCount = animators.items.size();
    for (size_t i = 0; i < animatorCount; ++i)
        if (Animator* a = animators.items[i]) a->Advance(scaledDeltaSec, unscaledDeltaSec);
    const size_t systemCount = particleSystems.items.size();
    for (size_t i = 0; i < systemCount; ++i)
        if (ParticleSystem* ps = particleSystems.items[i]) ps->Advance(scaledDeltaSec, unscaledDeltaSec);
    const size_t trailCount = trails.items.size();
    for (size_t i = 0; i < trailCount; ++i)
        if (TrailRenderer* t = trails.items[i]) t->Advance(scaledDeltaSec, unscaledDeltaSec);
    walking = false;
    Compact(animators);
    Compact(particleSystems);
    Compact(trails);
}

}  // namespace engine
