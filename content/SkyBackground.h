#pragma once

#include "engine/core/Color.h"

namespace engine {
class Transform;
}

namespace game {
class GradientBackground;
}

namespace content {

// The sky of the play scenes: a camera-facing quad far behind the tower that shows a
// vertical gradient (overlay canvases draw on top of the world, so the sky cannot be a
// full-screen image).
class SkyBackground {
public:
    static constexpr float DISTANCE = 120.0f;
    // Width over height of the quad: it fills windows up to four times as wide as they are
    // tall, the game's view and the sky drawn beside it (a backdrop, MeshRenderer).
    static constexpr float SKY_ASPECT = 4.0f;

    // A child of `camera` filling its view and the window beside it, painted from `bottom` to
    // `top` when created.
    static game::GradientBackground* Build(engine::Transform* camera, const engine::Color& bottom,
                                           const engine::Color& top);
};

}  // namespace content
