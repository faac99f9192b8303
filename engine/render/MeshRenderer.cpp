/*
 * Ties a renderer's time in the draw list to its enabled state and lifetime, and works out its
 * colour and world bounds on demand from the overrides, material, mesh and transform held at that
 * moment.
 */
#include "engine/render/MeshRenderer.h"

#include <glm/mat4x4.hpp>

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
    : meshData(std::move(mesh)), material(std::move(material)) {}

// The registry holds plain pointers, so one left behind would dangle. After an earlier OnDisable
// the slot is already -1 and this does nothing.
MeshRenderer::~MeshRenderer() { RenderRegistry::Remove(this); }

void MeshRenderer::OnEnable() { RenderRegistry::Add(this); }

void MeshRenderer::OnDisable() { RenderRegistry::Remove(this); }

bool MeshRenderer::GetOverrideColor(std::string_view property, Color& out) const {
    const Color* found = overrides.FindColor(property);
    if (!found) return false;
    out = *found;
    return true;
}

Color MeshRenderer::EffectiveColor() const {
    if (const Color* c = overrides.FindColor(Material::COLOR_PROPERTY)) return *c;
    return material ? material->color() : Color::White();
}

Bounds MeshRenderer::worldBounds() const {
    Bounds out;
    if (!meshData || meshData->bounds().IsEmpty() || !transform()) return out;
    const Bounds& local = meshData->bounds();
    const glm::mat4& m = transform()->localToWorldMatrix();
    // The bits of i pick the corner: 5 is max x, min y, max z. Eight are needed because a rotation
    // can make a different corner the extreme.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                               (i & 4) ? local.max.z : local.min.z);
        out.Encapsulate(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

}  // namespace engine
