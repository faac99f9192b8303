#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/gameplay/RingLayout.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace game {

class Platform;
class Pool;
struct Level;

// The turning tower: builds a window of the level's rings from the ring pool, keeps the
// standing rings in a queue from the top down, and builds one more at the bottom for every
// ring smashed at the top.
class LevelController : public engine::Behaviour {
public:
    static constexpr float PLATFORM_POSITION_VALUE = RingLayout::RING_SPACING;
    static constexpr float PLATFORM_ROTATE_VALUE = RingLayout::RING_TURN_DEG;

    LevelController() = default;
    LevelController(const LevelController&) = delete;
    LevelController& operator=(const LevelController&) = delete;

    // Each fixed step: turns the container by the step's share of rotateSpeed.
    void FixedUpdate() override;
    // Before the frame is drawn: the parts nobody can see go undrawn (see ShowSeenPartsOnly).
    void LateUpdate() override;

    // Keeps the pool and the level and stretches the pillar to the level's height.
    void Init(std::shared_ptr<Pool> pool, Level* level);
    // Builds the top rings: those above index N - count (all of them when N < count).
    void SpawnPlatforms(int count);
    // Takes a ring from the pool, places, names, colours and initialises it, and queues it.
    void SpawnAndInitializePlatform(int index);
    // The ring under the ball, or null when every ring has been smashed.
    Platform* NextPlatform() const;
    int PlatformsQueueCount() const { return static_cast<int>(platformsQueue.size()); }
    // Breaks the ring apart, drops the queue head and builds the next lower ring if one is left.
    void DestructPlatform(Platform* platform);
    void SetRotateSpeed(float speed) { rotateSpeed = speed; }
    // Below the head every ring has the ring above lying on it, so from a camera outside the
    // tower and above the head a part shows nothing but its outer wall, and only while that
    // wall turns towards the camera: parts whose wall faces away by more than a margin are
    // not drawn (nearly half the tower; their colliders and tags stay as they are). The head
    // and the ring under it are drawn whole, with floors and inner walls (the head's hole is
    // open to the camera, and wider while it pulses), and so are the rings flying apart. No
    // camera, or one looking at a ring flatter than the slots between rings: every part of it
    // is drawn.
    void ShowSeenPartsOnly();
    // How far past the outline of the tower a wall must have turned before it goes undrawn.
    static constexpr float HIDDEN_WALL_MARGIN_DEG = 10.0f;
    static constexpr size_t RINGS_DRAWN_WHOLE = 2;

    engine::Ref<engine::Transform> platformsContainer;
    engine::Ref<engine::Transform> pillarTransform;
    float rotateSpeed = 0.0f;
    std::shared_ptr<Pool> platformPool;
    Level* level = nullptr;
    int lastSpawnedPlatformIndex = -1;
    // Highest ring first; the head is the ring under the ball.
    std::vector<engine::Ref<Platform>> platformsQueue;
    // Segment materials for a scene without a game flow controller (the development scene);
    // the flow controller's materials are used whenever there is one.
    std::shared_ptr<engine::Material> defaultPlatformMaterial;
    std::shared_ptr<engine::Material> obstaclePlatformMaterial;
};

}  // namespace game
