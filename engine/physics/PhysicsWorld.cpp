/*
 * Keeps the lists of active colliders and bodies and moves the bodies through Bullet. The collider
 * list serves overlap queries at any time, while the Bullet side exists from the first fixed step
 * that has a body until the last body leaves. A step syncs the static obstacles, pushes
 * placements, velocities and forces in, advances once, and writes the results back to the
 * Transforms. Shapes are rebuilt when a signature of their dimensions and scale changes; a plain
 * move just updates a transform.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/AnnularSectorCollider.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {

// Bullet's default of 4 cm reports contacts across visible gaps; a few millimetres do not.
constexpr btScalar SHAPE_MARGIN = 0.005f;
// Each convex piece of a ring segment covers at most this many degrees, so the pieces follow
// the concave inner arc instead of filling it.
constexpr float SECTOR_PIECE_DEG = 10.0f;
// Set on obstacles and bodies alike. Bullet multiplies the two values of a touching pair, so a
// contact bounces with 0.5 * 0.5 = 0.25.
constexpr float RESTITUTION = 0.5f;
constexpr float PI = 3.14159265358979323846f;
// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB, every
// page touched when the world is built). The most the game has at once is the ball's 27
// shards among the rings: about 70 manifolds and 390 algorithms. Past these sizes Bullet
// takes further ones from the heap.
constexpr int MANIFOLD_POOL_SIZE = 256;
constexpr int ALGORITHM_POOL_SIZE = 1024;

// Cleared when the world is destroyed at exit, so late unregistering is harmless.
bool worldAlive = false;

btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
// The component order differs: glm's constructor takes w first, Bullet's takes it last.
glm::quat ToGlm(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z())};
}

// A placement in the simulation: an origin, a rotation, and the linear map from the collider
// object's local units into that rotated frame (its scale, and any shear from its parents).
struct Placement {
    glm::vec3 origin{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The rotation times this matrix gives back the linear part of the object's world matrix.
    glm::mat3 toFrame{1.0f};
};

Placement StaticPlacement(const Transform* t) {
    const glm::mat4& m = t->localToWorldMatrix();
    const glm::mat3 linear(m);
    // A proper rotation from the matrix's own axes; a mirrored or sheared remainder stays in toFrame.
    glm::vec3 a0 = glm::length(linear[0]) > 1e-12f ? glm::normalize(linear[0]) : glm::vec3(1, 0, 0);
    // Gram-Schmidt: the part of the second column along a0 is taken out, so shear cannot tilt the
    // rotation's axes.
    glm::vec3 a1 = linear[1] - a0 * glm::dot(linear[1], a0);
    // With no usable second column, take a world axis that is not nearly parallel to a0, or the
    // next projection would leave almost nothing to normalize.
    if (glm::length(a1) <= 1e-12f) a1 = std::abs(a0.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    a1 = glm::normalize(a1 - a0 * glm::dot(a1, a0));
    // The cross product makes the basis right-handed, which a quaternion needs. With scale (1, 1,
    // -1) a2 comes out as (0, 0, 1) and the minus sign ends up in toFrame.
    const glm::vec3 a2 = glm::cross(a0, a1);
    const glm::mat3 rotationMatrix(a0, a1, a2);
    Placement p;
    p.origin = glm::vec3(m[3]);
    p.rotation = glm::quat_cast(rotationMatrix);
    p.toFrame = glm::transpose(rotationMatrix) * linear;
    return p;
}

// Uses the Transform's own rotation instead of one derived from the matrix, because SyncBodyOut
// writes the simulated rotation back to the Transform and later compares against what it reports.
Placement BodyPlacement(const Transform* t) {
    Placement p;
    p.origin = t->position();
    p.rotation = t->rotation();
    p.toFrame = glm::transpose(glm::mat3_cast(p.rotation)) * glm::mat3(t->localToWorldMatrix());
    return p;
}

// A diagonal map just stretches along the axes, so a box stays a box under it. Off-diagonal terms
// are judged relative to the largest diagonal one, which makes the test independent of the
// object's size.
bool IsDiagonal(const glm::mat3& m) {
    const float scale = std::max({std::abs(m[0][0]), std::abs(m[1][1]), std::abs(m[2][2]), 1e-12f});
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (c != r && std::abs(m[c][r]) > 1e-5f * scale) return false;
    return true;
}

// The convex pieces of one or more colliders, as one compound in a placement's frame.
struct Shape {
    std::unique_ptr<btCompoundShape> compound;
    // Bullet's compound refers to its children by raw pointer without owning them, so they must be
    // kept here while it is in use.
    std::vector<std::unique_ptr<btCollisionShape>> parts;
    std::vector<float> signature;
    bool Empty() const { return parts.empty(); }
};

// Lists what the built shape depends on: nine matrix terms, a number for the kind of collider,
// then its dimensions. The object's position and rotation are left out, so moving does not force a
// rebuild. A new collider type needs a branch here as well as in AddCollider; otherwise a change
// of its dimensions goes unnoticed.
void AppendSignature(std::vector<float>& out, const Collider* c, const glm::mat3& toFrame) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.push_back(toFrame[i][j]);
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
        out.insert(out.end(),
                   {1.0f, box->center.x, box->center.y, box->center.z, box->size.x, box->size.y, box->size.z});
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        out.insert(out.end(), {2.0f, sphere->center.x, sphere->center.y, sphere->center.z, sphere->radius});
    } else if (auto* sector = dynamic_cast<const AnnularSectorCollider*>(c)) {
        out.insert(out.end(), {3.0f, sector->innerRadius, sector->outerRadius, sector->height, sector->startAngleDeg,
                               sector->sweepAngleDeg});
    } else {
        out.push_back(0.0f);
    }
}

// Placements recomputed from a turning matrix differ in the last bits; only real changes count.
bool SameSignature(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) return false;
    // The tolerance is absolute up to 1 and relative above it: 100 and 100.0005 count as equal
    // (limit 0.001), while 0.1 and 0.1001 do not (limit 0.00001).
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max({1.0f, std::abs(a[i]), std::abs(b[i])})) return false;
    return true;
}

void AddHull(Shape& shape, const std::vector<glm::vec3>& localPoints, const glm::mat3& toFrame) {
    auto hull = std::make_unique<btConvexHullShape>();
    // toFrame is applied to the points themselves, so shear and mirroring are part of the hull and
    // its child transform can stay the identity. Passing false puts off the bounds, which are
    // computed once after the loop.
    for (const glm::vec3& p : localPoints) hull->addPoint(ToBullet(toFrame * p), false);
    hull->recalcLocalAabb();
    hull->setMargin(SHAPE_MARGIN);
    btTransform identity;
    identity.setIdentity();
    shape.compound->addChildShape(identity, hull.get());
    shape.parts.push_back(std::move(hull));
}

void AddCollider(Shape& shape, const Collider* c, const glm::mat3& toFrame) {
    btTransform offset;
    offset.setIdentity();
    if (auto* box = dynamic_cast<const BoxCollider*>(c)) {
        const glm::vec3 half = glm::abs(box->size) * 0.5f;
        if (IsDiagonal(toFrame)) {
            // The absolute value is for mirrored axes, whose diagonal term is negative; half
            // extents must not be.
            const glm::vec3 scaled = half * glm::abs(glm::vec3(toFrame[0][0], toFrame[1][1], toFrame[2][2]));
            // Bullet counts a box's margin within its half extents, so a flat box is thickened to
            // at least that margin: a half extent of 0 becomes 0.005.
            auto part = std::make_unique<btBoxShape>(ToBullet(glm::max(scaled, glm::vec3(SHAPE_MARGIN))));
            part->setMargin(SHAPE_MARGIN);
            offset.setOrigin(ToBullet(toFrame * box->center));
            shape.compound->addChildShape(offset, part.get());
            shape.parts.push_back(std::move(part));
        } else {
            std::vector<glm::vec3> corners;
            // The three low bits of i choose the signs: i = 5 (binary 101) is the corner at +x,
            // -y, +z.
            for (int i = 0; i < 8; ++i)
                corners.push_back(box->center + half * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1));
            AddHull(shape, corners, toFrame);
        }
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(c)) {
        // A Bullet sphere cannot be stretched, so the longest axis decides: radius 0.5 under scale
        // (1, 2, 1) becomes 1.
        const float scale = std::max({glm::length(toFrame[0]), glm::length(toFrame[1]), glm::length(toFrame[2])});
        auto part = std::make_unique<btSphereShape>(std::max(std::abs(sphere->radius) * scale, SHAPE_MARGIN));
        offset.setOrigin(ToBullet(toFrame * sphere->center));
        shape.compound->addChildShape(offset, part.get());
        shape.parts.push_back(std::move(part));
    } else if (auto* sector = dynamic_cast<const AnnularSectorCollider*>(c)) {
        const float outer = std::max(sector->outerRadius, 0.0f);
        const float inner = std::clamp(sector->innerRadius, 0.0f, outer);
        const float halfHeight = std::abs(sector->height) * 0.5f;
        const float sweep = std::clamp(sector->sweepAngleDeg, 0.0f, 360.0f);
        // An empty sector adds no part, so a shape built from it alone stays Empty.
        if (outer <= 0.0f || sweep <= 0.0f) return;
        // Rounded up so that no piece exceeds the limit: a sweep of 25 degrees gives 3 pieces of
        // about 8.3 degrees each.
        const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / SECTOR_PIECE_DEG)));
        const float step = sweep / static_cast<float>(pieces);
        std::vector<glm::vec3> points;
        for (int k = 0; k < pieces; ++k) {
            points.clear();
            const float a0 = sector->startAngleDeg + step * static_cast<float>(k);
            for (float y : {-halfHeight, halfHeight}) {
                // The outer arc at both ends and the middle; the inner arc only at its ends, so
                // the piece stays clear of the hole.
                for (int i = 0; i < 3; ++i) {
                    const float r = (a0 + step * 0.5f * static_cast<float>(i)) * PI / 180.0f;
                    // Sine goes to x and cosine to z, matching AnnularSectorCollider's azimuth
                    // from +Z towards +X. Each piece gets five points per height, ten in all.
                    points.emplace_back(std::sin(r) * outer, y, std::cos(r) * outer);
                    if (i != 1) points.emplace_back(std::sin(r) * inner, y, std::cos(r) * inner);
                }
            }
            AddHull(shape, points, toFrame);
        }
    }
}

// Frees the previous compound and parts, so the object using them must be out of the world before
// the call; SyncStatic and BuildBody both remove it first.
void BuildShape(Shape& shape, const std::vector<const Collider*>& sources, const glm::mat3& toFrame,
                const std::vector<float>& signature) {
    shape.compound = std::make_unique<btCompoundShape>();
    shape.parts.clear();
    for (const Collider* c : sources) AddCollider(shape, c, toFrame);
    shape.signature = signature;
}

btTransform ToBullet(const Placement& p) {
    btTransform t;
    t.setOrigin(ToBullet(p.origin));
    t.setRotation(ToBullet(glm::normalize(p.rotation)));
    return t;
}

struct StaticEntry {
    Shape shape;
    std::unique_ptr<btCollisionObject> object;
    // The matrix at the last sync, compared exactly to notice a move.
    glm::mat4 placedMatrix{0.0f};
};

struct BodyEntry {
    Shape shape;
    std::unique_ptr<btRigidBody> body;
    // The placement last exchanged with the Transform; a different one at the next step means game
    // code moved the object.
    glm::vec3 placedPosition{0.0f};
    glm::quat placedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The velocities last written to the Rigidbody, kept to tell a change by game code from the
    // simulation's own result.
    glm::vec3 syncedVelocity{0.0f};
    glm::vec3 syncedSpin{0.0f};
};

btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = MANIFOLD_POOL_SIZE;
    info.m_defaultMaxCollisionAlgorithmPoolSize = ALGORITHM_POOL_SIZE;
    return info;
}

}  // namespace

// Member order matters: the world is built after the dispatcher, broadphase and solver it points
// to and destroyed before them. The two maps come after the world and so are destroyed first,
// which is why the destructor detaches their objects.
struct PhysicsWorld::Simulation {
    btDefaultCollisionConfiguration configuration{PoolSizes()};
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::unordered_map<const Collider*, std::unique_ptr<StaticEntry>> statics;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyEntry>> bodies;
    // Reused for each static signature, so checking an unchanged obstacle needs no fresh buffer.
    std::vector<float> scratch;

    ~Simulation() {
        // The world must let go of every object before the objects die.
        for (auto& [collider, entry] : statics) world.removeCollisionObject(entry->object.get());
        for (auto& [body, entry] : bodies) world.removeRigidBody(entry->body.get());
    }

    void RemoveStatic(const Collider* collider) {
        auto it = statics.find(collider);
        if (it == statics.end()) return;
        world.removeCollisionObject(it->second->object.get());
        statics.erase(it);
    }

    void RemoveBody(const Rigidbody* rb) {
        auto it = bodies.find(rb);
        if (it == bodies.end()) return;
        world.removeRigidBody(it->second->body.get());
        bodies.erase(it);
    }

    // Creates, rebuilds, moves or leaves alone the obstacle of one collider, depending on what
    // changed since the last step.
    void SyncStatic(const Collider* collider) {
        const Transform* t = collider->transform();
        const glm::mat4& matrix = t->localToWorldMatrix();
        const Placement placement = StaticPlacement(t);
        scratch.clear();
        AppendSignature(scratch, collider, placement.toFrame);
        auto it = statics.find(collider);
        if (it == statics.end()) {
            auto entry = std::make_unique<StaticEntry>();
            entry->object = std::make_unique<btCollisionObject>();
            entry->object->setRestitution(RESTITUTION);
            it = statics.emplace(collider, std::move(entry)).first;
        }
        StaticEntry& entry = *it->second;
        // A new entry has no compound yet, so it takes the build path too, without the removal
        // from a world it has not joined.
        if (!entry.shape.compound || !SameSignature(scratch, entry.shape.signature)) {
            if (entry.shape.compound) world.removeCollisionObject(entry.object.get());
            BuildShape(entry.shape, {collider}, placement.toFrame, scratch);
            entry.object->setCollisionShape(entry.shape.compound.get());
            entry.object->setWorldTransform(ToBullet(placement));
            // Obstacles are masked against everything but other static objects, so resting scenery
            // forms no pairs with itself.
            world.addCollisionObject(entry.object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        } else if (entry.placedMatrix != matrix) {
            entry.object->setWorldTransform(ToBullet(placement));
            // A transform set between steps leaves the old bounds in the broadphase until told.
            world.updateSingleAabb(entry.object.get());
        }
        entry.placedMatrix = matrix;
    }

    // Makes a fresh Bullet body, since shape, mass and kinematic state are all fixed during
    // construction here. Velocities, gravity and damping are not carried over; SyncBodyIn sets
    // them right afterwards for a dynamic body.
    void BuildBody(Rigidbody* rb, BodyEntry& entry, const Placement& placement,
                   const std::vector<const Collider*>& sources, const std::vector<float>& signature) {
        if (entry.body) world.removeRigidBody(entry.body.get());
        BuildShape(entry.shape, sources, placement.toFrame, signature);
        const bool kinematic = rb->isKinematic;
        // Bullet takes zero mass as immovable, so forces and contacts do not push a kinematic
        // body.
        const btScalar mass = kinematic ? 0.0f : rb->EffectiveMass();
        btVector3 inertia(0, 0, 0);
        if (!kinematic) {
            if (entry.shape.Empty()) {
                // Nothing to measure: a solid ball of 0.5 m.
                const btScalar i = 0.1f * mass;
                // From 2/5 * m * r^2 with r = 0.5, which is 0.1 * m. Zero inertia would make
                // Bullet ignore any torque on the body.
                inertia.setValue(i, i, i);
            } else {
                entry.shape.compound->calculateLocalInertia(mass, inertia);
            }
        }
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, entry.shape.compound.get(), inertia);
        info.m_restitution = RESTITUTION;
        entry.body = std::make_unique<btRigidBody>(info);
        entry.body->setWorldTransform(ToBullet(placement));
        // Keeps addRigidBody from overwriting the body's gravity with the world's; SyncBodyIn sets
        // it for each body.
        int flags = entry.body->getFlags() | BT_DISABLE_WORLD_GRAVITY;
        entry.body->setFlags(flags);
        int collisionFlags = entry.body->getCollisionFlags();
        if (kinematic) collisionFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (entry.shape.Empty()) collisionFlags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        entry.body->setCollisionFlags(collisionFlags);
        // A kinematic body is driven from outside, so Bullet must not put it to sleep for lack of
        // motion.
        if (kinematic) entry.body->setActivationState(DISABLE_DEACTIVATION);
        // Comes after the flags are set, because Bullet reads them here to choose the gravity and
        // the collision group.
        world.addRigidBody(entry.body.get());
        entry.placedPosition = placement.origin;
        entry.placedRotation = placement.rotation;
    }

    void SyncBodyIn(Rigidbody* rb) {
        const Transform* t = rb->transform();
        const Placement placement = BodyPlacement(t);
        std::vector<const Collider*> sources;
        // Mass and the kinematic flag lead the signature, so changing either one rebuilds the
        // body.
        std::vector<float> signature{rb->EffectiveMass(), rb->isKinematic ? 1.0f : 0.0f};
        for (const Collider* c : rb->gameObject()->GetComponents<Collider>()) {
            // A collider that was switched off or made a trigger drops out of the list; the
            // signature gets shorter and the body is rebuilt without it.
            if (!c->isRegistered() || c->isTrigger) continue;
            sources.push_back(c);
            AppendSignature(signature, c, placement.toFrame);
        }
        auto it = bodies.find(rb);
        if (it == bodies.end()) it = bodies.emplace(rb, std::make_unique<BodyEntry>()).first;
        BodyEntry& entry = *it->second;
        if (!entry.body || !SameSignature(signature, entry.shape.signature)) {
            BuildBody(rb, entry, placement, sources, signature);
        } else if (rb->isKinematic || placement.origin != entry.placedPosition ||
                   placement.rotation != entry.placedRotation) {
            // Moved by game code since the last step: carry the body there.
            entry.body->setWorldTransform(ToBullet(placement));
            // Bullet derives a kinematic body's velocity from the gap between these two
            // transforms; closing it makes the move a plain relocation.
            entry.body->setInterpolationWorldTransform(entry.body->getWorldTransform());
            world.updateSingleAabb(entry.body.get());
            // The argument forces the wake-up, which Bullet would otherwise skip for a kinematic
            // body.
            entry.body->activate(true);
            entry.placedPosition = placement.origin;
            entry.placedRotation = placement.rotation;
        }
        btRigidBody& body = *entry.body;
        if (rb->isKinematic) return;
        body.setLinearVelocity(ToBullet(rb->linearVelocity));
        body.setAngularVelocity(ToBullet(rb->spin));
        // Wakes the body just when game code changed a velocity. Waking it each step would keep a
        // resting body from ever falling asleep.
        if (rb->linearVelocity != entry.syncedVelocity || rb->spin != entry.syncedSpin) body.activate(true);
        if (rb->pendingForce != glm::vec3(0.0f)) {
            body.applyCentralForce(ToBullet(rb->pendingForce));
            body.activate(true);
        }
        // Read afresh each step, so a change of gravity or of useGravity takes effect at the next
        // one.
        body.setGravity(ToBullet(rb->useGravity ? Physics::gravity() : glm::vec3(0.0f)));
        body.setDamping(std::clamp(rb->drag, 0.0f, 1.0f), std::clamp(rb->angularDrag, 0.0f, 1.0f));
    }

    void SyncBodyOut(Rigidbody* rb) {
        auto it = bodies.find(rb);
        if (it == bodies.end()) return;
        BodyEntry& entry = *it->second;
        // Cleared before the kinematic return, so forces given to a kinematic body do not pile up
        // and burst out when it becomes dynamic.
        rb->pendingForce = glm::vec3(0.0f);
        if (rb->isKinematic) return;
        const btTransform& placed = entry.body->getWorldTransform();
        Transform* t = rb->transform();
        t->SetPositionAndRotation(ToGlm(placed.getOrigin()), ToGlm(placed.getRotation()));
        // Keep what the Transform reports, so rounding through a parent is not taken for a move.
        entry.placedPosition = t->position();
        entry.placedRotation = t->rotation();
        rb->linearVelocity = ToGlm(entry.body->getLinearVelocity());
        rb->spin = ToGlm(entry.body->getAngularVelocity());
        entry.syncedVelocity = rb->linearVelocity;
        entry.syncedSpin = rb->spin;
    }
};

PhysicsWorld::PhysicsWorld() { worldAlive = true; }

PhysicsWorld::~PhysicsWorld() {
    simulation.reset();
    worldAlive = false;
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld& PhysicsWorld::Ensure() {
    PhysicsWorld& world = Get();
    // Adding is idempotent, and each runtime (each test's, the game's) needs it once.
    if (Runtime* runtime = Runtime::Current()) runtime->AddSystem(&world, SystemOrder::Physics);
    return world;
}

void PhysicsWorld::Register(Collider* collider) {
    if (!worldAlive || collider->registered) return;
    collider->registered = true;
    // Appending keeps the order in which colliders were switched on, which is the order overlap
    // queries report. Bullet learns of the collider at the next fixed step.
    colliders.push_back(collider);
}

void PhysicsWorld::Unregister(Collider* collider) {
    if (!worldAlive || !collider->registered) return;
    collider->registered = false;
    std::erase(colliders, collider);
    // Does nothing for a collider that belongs to a body; that body is rebuilt without it at its
    // next sync.
    if (simulation) simulation->RemoveStatic(collider);
}

void PhysicsWorld::Register(Rigidbody* body) {
    if (!worldAlive || body->registered) return;
    body->registered = true;
    bodies.push_back(body);
}

void PhysicsWorld::Unregister(Rigidbody* body) {
    if (!worldAlive || !body->registered) return;
    body->registered = false;
    std::erase(bodies, body);
    if (!simulation) return;
    // Runs before the reset below, which also discards the obstacles; they are rebuilt on the
    // first step after a body returns.
    simulation->RemoveBody(body);
    // Nothing left to move: drop the whole simulation until a body arrives again.
    if (bodies.empty()) simulation.reset();
}

bool PhysicsWorld::isSimulating() const { return simulation != nullptr; }

int PhysicsWorld::StaticObstacleCount() const { return simulation ? static_cast<int>(simulation->statics.size()) : 0; }

void PhysicsWorld::OnFixedStep(float fixedDeltaSec) {
    if (bodies.empty()) return;
    if (!simulation) simulation = std::make_unique<Simulation>();
    Simulation& sim = *simulation;

    for (const Collider* c : colliders) {
        // Checked each step because a collider may have become a trigger or gained a body since it
        // was added as an obstacle. Removing one that was never added does nothing.
        if (c->isTrigger || c->attachedRigidbody()) {
            sim.RemoveStatic(c);
            continue;
        }
        sim.SyncStatic(c);
    }
    for (Rigidbody* rb : bodies) sim.SyncBodyIn(rb);

    // One step of exactly the fixed step: no substeps, no interpolated placements.
    sim.world.stepSimulation(fixedDeltaSec, 0);

    // A write-back may run game hooks that switch bodies off; walk a copy.
    const std::vector<Rigidbody*> stepped = bodies;
    for (Rigidbody* rb : stepped)
        if (rb->registered) sim.SyncBodyOut(rb);
}

}  // namespace engine
