#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/localization/LocalizedSprite.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

// Shows a per-language picture, chosen once at start from the code the language dropdown
// saved or, without one, from the device language; the default picture when none fits.
class LocalizedImageLoader : public engine::Behaviour {
public:
    // Builds the sprite map and puts the chosen picture on targetImage.
    void Start() override;

    // The lower-case code used to pick the sprite (logs where it came from).
    std::string GetSavedOrDeviceLanguageCode() const;
    // The device language's lower-case English name to a locale code; "en" for any other name.
    static std::string MatchSystemLanguageToLocaleCode(std::string_view languageName);

    engine::Ref<engine::Image> targetImage;
    std::shared_ptr<engine::Sprite> defaultImage;
    std::vector<LocalizedSprite> localizedSprites;

private:
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> spriteMap;  // by lower-case code
};

}  // namespace game
