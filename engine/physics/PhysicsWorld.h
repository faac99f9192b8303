#pragma once

#include <memory>
#include <vector>

#include "engine/core/FrameSystem.h"

namespace engine {

class Collider;
class Rigidbody;

// The registry of active colliders and rigid bodies, and the rigid-body simulation that runs
// in the fixed step. Queries read the registry directly (see Physics). The simulation exists
// only while some Rigidbody is active: it is built when the first one arrives, takes every
// non-trigger collider without a body as a static obstacle, and is torn down when the last
// body leaves (a scene unload, shutdown, or simply every body switched off).
class PhysicsWorld : public FrameSystem {
public:
    // The one world, also added to the current runtime's frame (once per runtime).
    static PhysicsWorld& Ensure();
    // The one world, without touching the runtime.
    static PhysicsWorld& Get();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Phase 3, after FixedUpdate: carries moved objects into the simulation, steps it once by
    // the fixed step without interpolation, and writes the bodies' placements back.
    void OnFixedStep(float fixedDeltaSec) override;

    void Register(Collider* collider);
    void Unregister(Collider* collider);
    void Register(Rigidbody* body);
    void Unregister(Rigidbody* body);

    // Active, enabled colliders in the order they were switched on.
    const std::vector<Collider*>& Colliders() const { return colliders; }
    const std::vector<Rigidbody*>& Rigidbodies() const { return bodies; }

    bool isSimulating() const;
    // Static obstacles currently in the simulation (ring segments, floors).
    int StaticObstacleCount() const;

private:
    PhysicsWorld();
    struct Simulation;

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::unique_ptr<Simulation> simulation;
};

}  // namespace engine
