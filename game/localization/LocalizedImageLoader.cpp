/*
 * Chooses one picture at start: the sprites are mapped by lower-case code, one code comes from the
 * preferences or else the device language, and an unmatched code gives the default picture.
 */
#include "game/localization/LocalizedImageLoader.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/localization/DeviceLanguageCodes.h"
#include "game/localization/LocaleKeys.h"
#include "game/localization/LocaleText.h"

using namespace engine;

namespace game {

void LocalizedImageLoader::Start() {
    spriteMap.clear();
    // Entries whose codes differ only in case share a key, and the later one wins.
    for (const LocalizedSprite& entry : localizedSprites) spriteMap[LocaleText::Lower(entry.localeCode)] = entry.sprite;

    const std::string code = GetSavedOrDeviceLanguageCode();
    Log::Info("Locale code selected: " + code);
    Image* image = targetImage.Get();
    if (!image) return;
    // Whole codes are compared, so "pt-br" does not match an entry for "pt".
    const auto it = spriteMap.find(code);
    image->SetSprite(it != spriteMap.end() ? it->second : defaultImage);
}

std::string LocalizedImageLoader::GetSavedOrDeviceLanguageCode() const {
    // A saved code wins even if no sprite matches it; the device language is not tried then.
    if (PlayerPrefs::HasKey(LocaleKeys::SELECTED_LOCALE_CODE)) {
        Log::Info("Using saved locale code from Memorin.");
        return LocaleText::Lower(PlayerPrefs::GetString(LocaleKeys::SELECTED_LOCALE_CODE, ""));
    }
    Log::Info("Using device language as fallback.");
    return MatchSystemLanguageToLocaleCode(SystemLanguageLowerName(DeviceLanguage::Current()));
}

std::string LocalizedImageLoader::MatchSystemLanguageToLocaleCode(std::string_view languageName) {
    return std::string(DeviceLanguageCodes::Find(languageName).value_or("en"));
}

}  // namespace game
