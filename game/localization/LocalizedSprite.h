#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

// A picture for one language of a LocalizedImageLoader.
struct LocalizedSprite {
    std::string localeCode;  // any letter case
    std::shared_ptr<engine::Sprite> sprite;
};

}  // namespace game
