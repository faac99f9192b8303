#include "game/localization/LocalizedImageLoader.h"

#include <array>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/localization/LocaleKeys.h"
#include "game/localization/LocaleText.h"

using namespace engine;

namespace game {

namespace {

// Some names (bengali, farsi, filipino, serbian, swahili, tamil, urdu, zulu) are not device
// languages the engine reports; their rows wait for a platform that does.
constexpr std::array<std::pair<std::string_view, std::string_view>, 34> LANGUAGE_CODES{{
    {"arabic", "ar"},     {"bengali", "bn-bd"},   {"chinese", "zh-cn"},  {"czech", "cs"},
    {"danish", "da"},     {"dutch", "nl"},        {"farsi", "fa"},       {"filipino", "tl"},
    {"french", "fr"},     {"german", "de"},       {"greek", "el"},       {"hebrew", "he"},
    {"hindi", "hi-in"},   {"hungarian", "hu"},    {"indonesian", "id"},  {"italian", "it"},
    {"japanese", "ja"},   {"korean", "ko"},       {"norwegian", "nb-no"}, {"polish", "pl"},
    {"portuguese", "pt-br"}, {"romanian", "ro"},  {"russian", "ru"},     {"serbian", "sr-latn-rs"},
    {"spanish", "es"},    {"swahili", "sw"},      {"swedish", "sv"},     {"tamil", "ta"},
    {"thai", "th"},       {"turkish", "tr"},      {"ukrainian", "uk"},   {"urdu", "ur"},
    {"vietnamese", "vi"}, {"zulu", "zu"},
}};

}  // namespace

void LocalizedImageLoader::Start() {
    spriteMap.clear();
    for (const LocalizedSprite& entry : localizedSprites) spriteMap[LocaleText::Lower(entry.localeCode)] = entry.sprite;

    const std::string code = GetSavedOrDeviceLanguageCode();
    Log::Info("Locale code selected: " + code);
    Image* image = targetImage.Get();
    if (!image) return;
    const auto it = spriteMap.find(code);
    image->SetSprite(it != spriteMap.end() ? it->second : defaultImage);
}

std::string LocalizedImageLoader::GetSavedOrDeviceLanguageCode() const {
    if (PlayerPrefs::HasKey(LocaleKeys::SELECTED_LOCALE_CODE)) {
        Log::Info("Using saved locale code from Memorin.");
        return LocaleText::Lower(PlayerPrefs::GetString(LocaleKeys::SELECTED_LOCALE_CODE, ""));
    }
    Log::Info("Using device language as fallback.");
    return MatchSystemLanguageToLocaleCode(SystemLanguageLowerName(DeviceLanguage::Current()));
}

std::string LocalizedImageLoader::MatchSystemLanguageToLocaleCode(std::string_view languageName) {
    for (const auto& [name, code] : LANGUAGE_CODES)
        if (name == languageName) return std::string(code);
    return "en";
}

}  // namespace game
