#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {
class Collider;
class Material;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace game {

// One ring of the tower: its ordered parts (segments) take the look and tag of the ring's
// element bytes, the ring pulses when the ball bounces on an obstacle, and breaks apart when
// smashed; a second after the smash it switches itself off, which frees it in the ring pool.
class Platform : public engine::Behaviour {
public:
    static constexpr const char* OBSTACLE_TAG = "Obstacle";
    static constexpr const char* UNTAGGED_TAG = "Untagged";
    static constexpr const char* COLOR_PROPERTY = "_Color";
    static constexpr float SCALE_DURATION_SEC = 0.15f;
    static constexpr float FLY_DURATION_SEC = 1.0f;
    static constexpr float FLY_SIDE_DISTANCE = 10.0f;
    static constexpr float FLY_HEIGHT = 10.0f;
    static constexpr float SPIN_DURATION_SEC = 0.4f;
    static constexpr glm::vec3 SCALE_POSITION{1.4f, 1.0f, 1.4f};

    Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // When the ring object is created (its parts exist by then): InitializeComponent.
    void Awake() override;
    // Cancels every tween the ring started that is still running: break-apart moves and spins, the pulse.
    void OnDestroy() override;

    // Captures each part's collider, renderer and template placement.
    void InitializeComponent();
    // Prepares the ring for one use out of the pool: parts back in place, then byte j of
    // `elements` applied to part j (0 breakable, 1 obstacle, anything else leaves the part).
    void Init(int platformIndex, const std::vector<std::uint8_t>& elements, const engine::Color& platformColor,
              float pitchValue, std::shared_ptr<engine::Material> defaultMaterial,
              std::shared_ptr<engine::Material> obstacleMaterial);
    // Every part back in its template place, with its collider on and its standing mesh.
    void ResetPositions();
    // The pulse when the ball bounces on an obstacle of this ring.
    void ScalePlatform();
    // Smash sound, colliders off, parts fly apart; the ring switches off a second later.
    void DestructObject();
    // Every part drawn, with the whole mesh.
    void ShowWhole();

    int platformIndex = 0;
    // Set by the ring template, in the order the element bytes address them.
    std::vector<engine::Ref<engine::Transform>> platformParts;
    std::vector<engine::Ref<engine::Collider>> platformColliders;
    std::vector<engine::Ref<engine::MeshRenderer>> platformRenderer;
    // Set by the ring template: the parts' mesh while the ring stands under others in the
    // tower, and the whole one (with floor and inner wall) for the ring under the ball (its
    // hole is open to the camera), one that pulses wider and one that flies apart. A ring
    // without them keeps the meshes its parts have.
    std::shared_ptr<engine::Mesh> standingPartMesh;
    std::shared_ptr<engine::Mesh> wholePartMesh;
    std::vector<glm::vec3> defaultPositions;
    std::vector<glm::quat> defaultRotations;
    engine::MaterialPropertyBlock colorOverride;
    float pitchValue = 0.0f;
    bool isInitted = false;

private:
    // Every part renderer drawn, with `mesh` when the template gave one.
    void ShowPartsAs(const std::shared_ptr<engine::Mesh>& mesh);
};

}  // namespace game
