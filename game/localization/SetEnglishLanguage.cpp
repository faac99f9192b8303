/*
 * Finds the locale coded "en" in the package's list, selects it and saves its index; without such
 * a locale, it only logs a warning.
 */
#include "game/localization/SetEnglishLanguage.h"

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/localization/LocaleKeys.h"
#include "sdk/localization/LocalizationSettings.h"

using namespace engine;
using sdk::LocalizationSettings;

namespace game {

void SetEnglishLanguage::SetEnglish() { StartCoroutine(SwitchToEnglish()); }

Routine SetEnglishLanguage::SwitchToEnglish() {
    // The list is read only after this wait, once initialization has finished.
    co_await LocalizationSettings::InitializationOperation();
    const std::vector<sdk::Locale>& locales = LocalizationSettings::AvailableLocales();
    for (size_t i = 0; i < locales.size(); ++i) {
        // An exact match: "en-US" or "EN" is passed over.
        if (locales[i].code() != "en") continue;
        LocalizationSettings::SetSelectedLocale(&locales[i]);
        PlayerPrefs::SetInt(LocaleKeys::SELECTED_LOCALE_INDEX, static_cast<int>(i));
        PlayerPrefs::Save();
        Log::Info("Language set to English.");
        co_return;
    }
    Log::Warning("English locale not found in AvailableLocales.");
}

}  // namespace game
