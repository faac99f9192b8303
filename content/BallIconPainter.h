#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace content {

// Paints the shop's ball pictures a few rows a frame while the menu is up, so that neither
// the first frame nor the shop's opening waits for all of them. Should the shop or the
// special-skin offer open before they are done, the rest is painted before that frame draws.
class BallIconPainter : public engine::Behaviour {
public:
    // About half a millisecond a frame: the eighteen pictures take a little over a second.
    static constexpr int ROWS_PER_FRAME = 48;

    // After the frame's updates, so a screen opened in this frame finds its pictures painted.
    void LateUpdate() override;

    engine::Ref<engine::GameObject> shop;
    engine::Ref<engine::GameObject> offer;
};

}  // namespace content
