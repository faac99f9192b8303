#pragma once

#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace game {

// One row of the language dropdown's configuration.
struct LocaleInfo {
    std::string localeCode;                      // compared exactly with the package's code
    std::string displayName;                     // the dropdown label
    std::shared_ptr<engine::Sprite> flagSprite;  // may be empty
};

}  // namespace game
