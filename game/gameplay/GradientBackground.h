#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class Material;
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

    engine::Ref<engine::RawImage> backgroundImage;
    // Also shows the gradient on this material when set (a quad drawn behind the world).
    std::shared_ptr<engine::Material> backgroundMaterial;
    engine::Color startColor = engine::Color::White();
    engine::Color endColor = engine::Color::White();
    bool initOnCreate = false;
    std::shared_ptr<engine::Texture2D> backgroundTexture;
};

}  // namespace game
