/*
 * Keeps a sliding window of the level's rings on a turning container. Init stores the pool and the
 * level and must come before SpawnPlatforms, which queues the top rings from the highest index
 * down. From then on DestructPlatform drops the head of platformsQueue and builds the ring at
 * lastSpawnedPlatformIndex, which despite its name holds the next index to build and reaches -1
 * when the level is used up. LateUpdate decides by queue position which rings are drawn whole and
 * which may lose their far parts.
 */
#include "game/gameplay/LevelController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/RingLayout.h"
#include "game/services/Pool.h"

namespace game {

using namespace engine;

void LevelController::FixedUpdate() {
    if (Transform* container = platformsContainer.Get())
        container->Rotate(glm::vec3(0.0f, Time::fixedDeltaTime() * rotateSpeed, 0.0f), Space::Self);
}

void LevelController::LateUpdate() { ShowSeenPartsOnly(); }

// Works out, in each ring's own frame, the arc of wall turned towards the camera and enables only
// the parts that touch it. This has to be redone every frame, since the tower turns and a smashed
// head moves the other rings up the queue.
void LevelController::ShowSeenPartsOnly() {
    const Camera* camera = Camera::main();
    const glm::vec3 eye = camera ? camera->transform()->position() : glm::vec3(0.0f);
    for (size_t i = 0; i < platformsQueue.size(); ++i) {
        Platform* ring = platformsQueue[i].Get();
        if (!ring) continue;
        if (i < RINGS_DRAWN_WHOLE) {
            ring->ShowWhole();
            continue;
        }
        const glm::vec3 axis = ring->transform()->position();
        const float distance = std::hypot(eye.x - axis.x, eye.z - axis.z);
        // A sight line flatter than a slot between two rings (its height over the ring's width)
        // could pass through it to the far side: then nothing is hidden.
        constexpr float SLOT_SLOPE = (RingLayout::RING_SPACING - RingLayout::RING_THICKNESS) /
                                     (RingLayout::OUTER_RADIUS - RingLayout::PILLAR_RADIUS);
        // Tests against the flattest case, the line to the ring's far edge, distance +
        // OUTER_RADIUS away.
        const bool steepEnough = eye.y - axis.y > SLOT_SLOPE * (distance + RingLayout::OUTER_RADIUS);
        // Seen from the camera, the outer wall turns away beyond acos(R / d) of its azimuth.
        const bool hideAny = camera && steepEnough && distance > RingLayout::OUTER_RADIUS;
        // For a camera two radii away acos(0.5) is 60 degrees, with the margin 70, so 140 of 360
        // degrees count as seen. The distance test in hideAny keeps the argument of acos below 1.
        const float seenHalfWidthDeg =
            hideAny ? std::acos(RingLayout::OUTER_RADIUS / distance) * 57.2957795f + HIDDEN_WALL_MARGIN_DEG : 0.0f;
        const glm::vec3 forward = ring->transform()->rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
        // The difference of two azimuths can run past the end of a turn, hence the wrap.
        const float eyeLocalDeg = RingLayout::WrapDeg(RingLayout::AzimuthDeg(eye.x - axis.x, eye.z - axis.z) -
                                                      RingLayout::AzimuthDeg(forward.x, forward.z));
        const int parts = static_cast<int>(ring->platformRenderer.size());
        for (int j = 0; j < parts; ++j) {
            MeshRenderer* renderer = ring->platformRenderer[static_cast<size_t>(j)].Get();
            if (!renderer) continue;
            const bool seen = !hideAny || RingLayout::ProbeTouchesPart(eyeLocalDeg, seenHalfWidthDeg, j, parts);
            if (renderer->enabled() != seen) renderer->SetEnabled(seen);
        }
    }
}

// The level is borrowed through a raw pointer, so its owner must outlive its use here. A null
// level is stored too, and the spawn methods then log and return.
void LevelController::Init(std::shared_ptr<Pool> pool, Level* levelToPlay) {
    platformPool = std::move(pool);
    level = levelToPlay;
    if (!level) {
        Log::Error("LevelController: Init without a level");
        return;
    }
    // Twenty rings give the pillar a height scale of 20 and a local height of 19.
    const float ringCount = static_cast<float>(level->levelPlatformsData.size());
    if (Transform* pillar = pillarTransform.Get()) {
        pillar->SetLocalScale(glm::vec3(1.0f, ringCount, 1.0f));
        pillar->SetLocalPosition(glm::vec3(0.0f, ringCount - 1.0f, 0.0f));
    }
}

// With 20 rings and a count of 8 the loop asks for rings 19 down to 13, seven in all, which leaves
// 12 as the next to build.
void LevelController::SpawnPlatforms(int count) {
    if (!level) {
        Log::Error("LevelController: SpawnPlatforms before Init");
        return;
    }
    const int ringCount = static_cast<int>(level->levelPlatformsData.size());
    lastSpawnedPlatformIndex = ringCount - 1;
    for (int i = ringCount - 1; i >= 0 && i > ringCount - count; --i) SpawnAndInitializePlatform(i);
}

void LevelController::SpawnAndInitializePlatform(int index) {
    if (!level || !platformPool) {
        Log::Error("LevelController: no level or ring pool to build ring " + std::to_string(index));
        return;
    }
    const int ringCount = static_cast<int>(level->levelPlatformsData.size());
    if (index < 0 || index >= ringCount) {
        Log::Error("LevelController: ring " + std::to_string(index) + " is not in the level");
        return;
    }
    GameObject* ringObject = platformPool->GetPooledObject(true);
    Platform* platform = ringObject ? ringObject->GetComponent<Platform>() : nullptr;
    if (!platform) {
        Log::Error("LevelController: the ring pool gave no ring for ring " + std::to_string(index));
        return;
    }

    Transform* ring = ringObject->transform();
    // The parent comes first: the angles set below are relative to it, so the ring keeps its fixed
    // turn from its neighbours however far the tower has turned.
    ring->SetParent(platformsContainer.Get(), true);
    ring->SetPosition(glm::vec3(0.0f, static_cast<float>(index) * PLATFORM_POSITION_VALUE, 0.0f));
    ring->SetLocalEulerAngles(glm::vec3(0.0f, static_cast<float>(index) * PLATFORM_ROTATE_VALUE, 0.0f));
    ringObject->SetActive(true);
    ringObject->SetName(std::to_string(index));

    // Of 20 rings the top one gets 19 / 20 = 0.95 and ring 0 gets 0, so the top colour comes close
    // to startColor without reaching it.
    const float t = static_cast<float>(index) / static_cast<float>(ringCount);
    Color ringColor = Color::White();
    if (const LevelColorPreset* preset = level->levelColorPreset)
        ringColor = Color::Lerp(preset->endColor, preset->startColor, std::clamp(t, 0.0f, 1.0f));
    else
        Log::Warning("LevelController: the level has no colour preset; ring " + std::to_string(index) + " stays white");

    // Local copies, because they are moved into Platform::Init and the members must still serve
    // later rings.
    std::shared_ptr<Material> defaultMaterial = defaultPlatformMaterial;
    std::shared_ptr<Material> obstacleMaterial = obstaclePlatformMaterial;
    if (GameController::instance) {
        defaultMaterial = GameController::DefaultPlatformMaterial();
        obstacleMaterial = GameController::ObstaclePlatformMaterial();
    }
    platform->Init(index, level->levelPlatformsData[static_cast<size_t>(index)].data, ringColor, t,
                   std::move(defaultMaterial), std::move(obstacleMaterial));

    // Rings have to be added from high to low index, or the head would not be the highest one.
    platformsQueue.emplace_back(platform);
    lastSpawnedPlatformIndex -= 1;
}

Platform* LevelController::NextPlatform() const {
    return platformsQueue.empty() ? nullptr : platformsQueue.front().Get();
}

// A null ring breaks nothing but still moves the queue on. Once no index is left to build, the
// queue shrinks until NextPlatform returns null.
void LevelController::DestructPlatform(Platform* platform) {
    if (platform) platform->DestructObject();
    // The ball only ever smashes the head, so the head goes whatever ring was passed.
    if (!platformsQueue.empty()) platformsQueue.erase(platformsQueue.begin());
    if (lastSpawnedPlatformIndex >= 0) SpawnAndInitializePlatform(lastSpawnedPlatformIndex);
}

}  // namespace game
