#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"

namespace engine {

// Draws a mesh with a shared material at its object's placement. Per-renderer property
// overrides ("_Color") change how this renderer draws and leave the shared material as it is.
class MeshRenderer : public Behaviour {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    ~MeshRenderer() override;

    // Joins the render list.
    void OnEnable() override;
    // Leaves the render list.
    void OnDisable() override;

    const std::shared_ptr<Mesh>& mesh() const { return meshData; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { meshData = std::move(mesh); }
    const std::shared_ptr<Material>& sharedMaterial() const { return material; }
    void SetSharedMaterial(std::shared_ptr<Material> value) { material = std::move(value); }

    // Overrides as a whole, the way a reused holder reads and writes them.
    bool HasPropertyBlock() const { return !overrides.isEmpty(); }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = overrides; }
    // An empty holder clears the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block) { overrides = block; }

    // Overrides one by one.
    void SetOverrideColor(std::string_view property, const Color& color) { overrides.SetColor(property, color); }
    bool GetOverrideColor(std::string_view property, Color& out) const;
    void ClearOverrides() { overrides.Clear(); }
    bool HasAnyOverride() const { return !overrides.isEmpty(); }
    const MaterialPropertyBlock& propertyOverrides() const { return overrides; }

    // A backdrop (the sky) is also drawn across the parts of a window beyond the game's view
    // (Screen), behind everything, as if the camera saw that far to the sides.
    bool backdrop() const { return isBackdrop; }
    void SetBackdrop(bool value) { isBackdrop = value; }

    // Drawn in front: after the rest of the opaque scene, over whatever lies between it and the
    // camera (the ball, through the ring it is smashing). Meant for a convex opaque mesh, which
    // draws itself right without the depth test.
    bool drawnInFront() const { return inFront; }
    void SetDrawnInFront(bool value) { inFront = value; }
    // The colour it draws with: the "_Color" override, else the material's colour, else white.
    Color EffectiveColor() const;
    // The mesh's bounds carried into world space (empty without a mesh).
    Bounds worldBounds() const;

private:
    friend class RenderRegistry;

    std::shared_ptr<Mesh> meshData;
    std::shared_ptr<Material> material;
    MaterialPropertyBlock overrides;
    int registrySlot = -1;
    bool isBackdrop = false;
    bool inFront = false;
};

}  // namespace engine
