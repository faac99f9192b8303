/*
 * Provides the shared set-up for tests of the tower: a ring template, a level built from bytes, a
 * pool and a runtime that is stepped by hand. A test first fills the level with SetLevel or
 * SetLevelTopDown, then calls BuildTower, which makes the pool and spawns the rings, and then
 * moves time on with Frame, Press, Release or Tap. These feed the input before they run the
 * runtime's frame. Tweens, preferences, input and the random state are static, so the constructor
 * resets them for each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/input/Input.h"
#include "engine/physics/AnnularSectorCollider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/RingLayout.h"
#include "game/services/Pool.h"
#include "tween/Tweens.h"

namespace gameplaytest {

// 1/60 s adds up to a 0.05 s step in exactly three frames in single precision.
constexpr double DT = 1.0 / 60.0;
constexpr int FRAMES_PER_STEP = 3;

// The static local is built on the first call and shared by the parts of every ring template, so a
// change to it would show in all of them.
inline std::shared_ptr<engine::Material> TemplateMaterial() {
    static auto material = std::make_shared<engine::Material>("Template", engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    return material;
}

// A ring template: n annular-sector parts around the ring's axis, each with its own
// collider and renderer, in azimuth order.
inline std::string RegisterRing(int parts) {
    // The part count is in the name, so templates of different sizes can be registered side by
    // side. The maker captures the count by value because it can run after this function has
    // returned.
    const std::string name = "GameplayTest.Ring" + std::to_string(parts);
    engine::Templates::Register(name, [parts] {
        using namespace engine;
        GameObject* ring = GameObject::Create("Ring");
        auto* platform = ring->AddComponent<game::Platform>();
        for (int j = 0; j < parts; ++j) {
            GameObject* part = GameObject::Create("Part" + std::to_string(j), ring->transform());
            part->AddComponent<AnnularSectorCollider>(
                game::RingLayout::INNER_RADIUS, game::RingLayout::OUTER_RADIUS, game::RingLayout::RING_THICKNESS,
                game::RingLayout::PartStartDeg(j, parts), game::RingLayout::PartSpanDeg(parts));
            part->AddComponent<MeshRenderer>(nullptr, TemplateMaterial());
            // Added in the order of j, so the index into platformParts is also the part's place
            // around the ring.
            platform->platformParts.emplace_back(part->transform());
        }
        return ring;
    });
    return name;
}

// The data of one ring whose parts all hold the same value, one byte per part.
inline std::vector<std::uint8_t> Bytes(int parts, std::uint8_t value) {
    return std::vector<std::uint8_t>(static_cast<size_t>(parts), value);
}

// A tower on a manual clock: container, pillar, tower component and a ring pool, with the
// input fed frame by frame. Colours run from black at ring 0 to white at the top.
class GameplayFixture : public ::testing::Test {
protected:
    // Used for both the ring template and the bytes from SetLevel, so that the two agree on the
    // number of parts.
    static constexpr int PARTS = 8;

    GameplayFixture() {
        tween::Tweens::Init();
        engine::PlayerPrefs::DeleteAll();
        engine::Input::Reset();
        engine::Random::InitState(7);
        ringTemplate = RegisterRing(PARTS);
        preset.startColor = engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
        preset.endColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        // The level keeps a plain pointer. The preset is declared before the level and so outlives
        // it.
        level.levelColorPreset = &preset;

        engine::GameObject* towerObject = engine::GameObject::Create("Tower");
        tower = towerObject->AddComponent<game::LevelController>();
        tower->platformsContainer = engine::GameObject::Create("Platforms", towerObject->transform())->transform();
        tower->pillarTransform = engine::GameObject::Create("Pillar", towerObject->transform())->transform();
        tower->defaultPlatformMaterial = defaultMaterial;
        tower->obstaclePlatformMaterial = obstacleMaterial;
    }
    ~GameplayFixture() override { engine::Input::Reset(); }

    // Everything gone and built again bare: a new tower on a new container, the pointer up.
    void Restart() {
        // Unloading ends the life of the old tower, so pointers a test took from it must not be
        // used afterwards. The level data and the pool member stay; the new tower has no rings
        // until BuildTower is called, and no pillar is assigned to it.
        runtime.UnloadAll();
        engine::Input::Reset();
        engine::GameObject* towerObject = engine::GameObject::Create("Tower");
        tower = towerObject->AddComponent<game::LevelController>();
        tower->platformsContainer = engine::GameObject::Create("Platforms", towerObject->transform())->transform();
        tower->defaultPlatformMaterial = defaultMaterial;
        tower->obstaclePlatformMaterial = obstacleMaterial;
    }

    // Rings from the top down: rings[0] is the first ring under the ball (index N - 1).
    void SetLevelTopDown(const std::vector<std::vector<std::uint8_t>>& rings) {
        level.levelPlatformsData.clear();
        // Level data is stored from the bottom up, so the list is turned round: of three rings,
        // rings[0] ends up at index 2. The test comes before the decrement because the index is
        // unsigned, and an empty list leaves the level empty.
        for (size_t i = rings.size(); i-- > 0;) level.levelPlatformsData.emplace_back(rings[i]);
    }
    void SetLevel(int ringCount, std::uint8_t value = 0) {
        SetLevelTopDown(std::vector<std::vector<std::uint8_t>>(static_cast<size_t>(ringCount), Bytes(PARTS, value)));
    }
    void BuildTower(int count = 20) {
        // Each call makes a new pool. The level must be filled before this point, and Init must
        // come before SpawnPlatforms, as it hands over the pool and the level to spawn from.
        pool = std::make_shared<game::Pool>("Platform", engine::Templates::Find(ringTemplate), 20, true, nullptr);
        tower->Init(pool, &level);
        tower->SpawnPlatforms(count);
    }
    int RingCount() const { return static_cast<int>(level.levelPlatformsData.size()); }

    std::vector<std::string> QueueNames() const {
        std::vector<std::string> names;
        // An empty queue entry becomes "?", so it shows up in a failed comparison instead of
        // crashing the test.
        for (const auto& ring : tower->platformsQueue) names.push_back(ring ? ring->gameObject()->name() : "?");
        return names;
    }
    // Counts down with both ends included: Names(5, 3) gives "5", "4", "3". A start below the end
    // gives an empty list.
    static std::vector<std::string> Names(int fromIndex, int toIndex) {
        std::vector<std::string> names;
        for (int i = fromIndex; i >= toIndex; --i) names.push_back(std::to_string(i));
        return names;
    }

    void Frame() {
        engine::Input::BeginFrame();
        runtime.Frame(DT);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Press() {
        engine::Input::BeginFrame();
        // The pointer is set between BeginFrame and the runtime's frame, so the change belongs to
        // the input of the frame that runs next.
        engine::Input::SetPointer(true, 540.0f, 960.0f);
        runtime.Frame(DT);
    }
    void Release() {
        engine::Input::BeginFrame();
        engine::Input::SetPointer(false, 540.0f, 960.0f);
        runtime.Frame(DT);
    }
    void Tap() {
        engine::Input::BeginFrame();
        // Down and up fall within one input frame, so the pointer is already up when the runtime
        // runs. This covers a touch too short to be seen by comparing pointer states from frame to
        // frame.
        engine::Input::SetPointer(true, 540.0f, 960.0f);
        engine::Input::SetPointer(false, 540.0f, 960.0f);
        runtime.Frame(DT);
    }

    // Declared first, so it exists before the constructor creates objects and is destroyed after
    // the other members.
    engine::Runtime runtime;
    std::string ringTemplate;
    game::LevelColorPreset preset;
    game::Level level;
    std::shared_ptr<game::Pool> pool;
    game::LevelController* tower = nullptr;
    std::shared_ptr<engine::Material> defaultMaterial =
        std::make_shared<engine::Material>("Default", engine::Color(0.9f, 0.9f, 0.9f, 1.0f));
    std::shared_ptr<engine::Material> obstacleMaterial =
        std::make_shared<engine::Material>("Obstacle", engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
};

}  // namespace gameplaytest
