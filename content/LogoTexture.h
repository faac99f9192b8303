#pragma once

#include <memory>

namespace engine {
class Texture2D;
}

namespace content {

// The splash logo's picture, drawn in code: the tower's rings stacked in perspective, each
// cut by a dark gap, with a ball dropping through.
class LogoTexture {
public:
    static constexpr int SIZE = 512;
    static std::shared_ptr<engine::Texture2D> Create();
};

}  // namespace content
