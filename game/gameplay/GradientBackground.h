#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class Mesh;
class RawImage;
class Texture2D;
}  // namespace engine

namespace game {

// A vertical two-colour gradient painted into a 1 x 9 texture; bilinear filtering stretches
// the nine rows into a smooth sky behind the tower.
class GradientBackground : public engine::Behaviour {
public:
    static constexpr int TEXTURE_WIDTH = 1;
    static constexpr int TEXTURE_HEIGHT = 9;

    GradientBackground() = default;
    GradientBackground(const GradientBackground&) = delete;
    GradientBackground& operator=(const GradientBackground&) = delete;

    // On creation: makes the texture, and paints it when initOnCreate.
    void Awake() override;

    // Row 0 (the bottom) gets `first`, row 8 `last`, the rows between the even blend.
    void SetColor(const engine::Color& first, const engine::Color& last);

    // A width x height quad in the XY plane facing -Z, for backgroundMesh: a row of vertices
    // at the bottom and top edges and at the centre of every texture row, so that colours
    // blended between the rows are the texture as its bilinear, clamped filter shows it.
    static std::shared_ptr<engine::Mesh> MakeMesh(float width, float height);
    // The painted texture as the filter samples it at height v (0 bottom, 1 top).
    engine::Color SampleAt(float v) const;

    engine::Ref<engine::RawImage> backgroundImage;
    // Also shows the gradient on this mesh when set (a quad from MakeMesh drawn behind the
    // world): SetColor gives each vertex the colour the texture shows at its height, so the
    // quad draws without a texture fetch per pixel (a third of the sky's cost in software).
    std::shared_ptr<engine::Mesh> backgroundMesh;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();
    bool initOnCreate = false;
    std::shared_ptr<engine::Texture2D> backgroundTexture;
};

}  // namespace game
