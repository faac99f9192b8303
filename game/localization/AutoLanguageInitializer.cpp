/*
 * Picks the locale in a coroutine that waits for the localization package before it reads the list
 * of locales. A saved index that fits the list ends the run at once. Otherwise the list is
 * searched for the device's language and then for English, and the first hit in list order wins. A
 * hit is saved, so the next start takes the short path.
 */
#include "game/localization/AutoLanguageInitializer.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/localization/DeviceLanguageCodes.h"
#include "game/localization/LocaleKeys.h"
#include "game/localization/LocaleText.h"
#include "sdk/localization/LocalizationSettings.h"

using namespace engine;
using sdk::LocalizationSettings;

namespace game {

void AutoLanguageInitializer::Start() { StartCoroutine(ChooseLocale()); }

Routine AutoLanguageInitializer::ChooseLocale() {
    co_await LocalizationSettings::InitializationOperation();
    const std::vector<sdk::Locale>& locales = LocalizationSettings::AvailableLocales();
    const int count = static_cast<int>(locales.size());

    if (PlayerPrefs::HasKey(LocaleKeys::SELECTED_LOCALE_INDEX)) {
        const int saved = PlayerPrefs::GetInt(LocaleKeys::SELECTED_LOCALE_INDEX, 0);
        // An index outside the present list is passed over; a hit in the searches below then
        // overwrites it.
        if (saved >= 0 && saved < count) {
            LocalizationSettings::SetSelectedLocale(&locales[static_cast<size_t>(saved)]);
            co_return;
        }
    }

    const std::string language = SystemLanguageLowerName(DeviceLanguage::Current());
    if (locales.empty()) {
        Log::Warning("No valid locale found.");
        co_return;
    }

    // The index must be that of the locale passed with it, because the next start reads the index
    // alone.
    auto choose = [](int index, const sdk::Locale& locale) {
        LocalizationSettings::SetSelectedLocale(&locale);
        PlayerPrefs::SetInt(LocaleKeys::SELECTED_LOCALE_INDEX, index);
        PlayerPrefs::Save();
    };

    const bool chineseDevice = LocaleText::Contains(language, "chinese");
    // A device language whose translation ships finds its locale by the language part of the
    // code, so "pt-br" serves Portuguese and a regional "fr-CA" serves French.
    const std::optional<std::string_view> deviceCode = DeviceLanguageCodes::Find(language);
    // Stays empty when the language has no row, and the last test in the loop is then skipped.
    const std::string_view deviceLanguage = deviceCode ? DeviceLanguageCodes::LanguagePart(*deviceCode) : "";
    for (int i = 0; i < count; ++i) {
        const sdk::Locale& locale = locales[static_cast<size_t>(i)];
        const std::string code = LocaleText::Lower(locale.code());
        const sdk::CultureInfo* culture = locale.culture();
        // A Chinese device takes the first "zh" locale in the list, whichever region or script it
        // names. For "portuguese" the row "pt-br" is cut to "pt", so a "pt-PT" locale matches too.
        const bool matches = (chineseDevice && LocaleText::StartsWith(code, "zh")) ||
                             LocaleText::Contains(code, language) ||
                             (culture && culture->twoLetterISOLanguageName == "zh" && chineseDevice) ||
                             (!deviceLanguage.empty() && DeviceLanguageCodes::LanguagePart(code) == deviceLanguage);
        if (matches) {
            choose(i, locale);
            Log::Info("Matched locale: " + code);
            co_return;
        }
    }

    // The English fallback is saved like a match, so later starts restore it without looking at
    // the device language again.
    for (int i = 0; i < count; ++i) {
        const sdk::Locale& locale = locales[static_cast<size_t>(i)];
        if (LocaleText::StartsWith(LocaleText::Lower(locale.code()), "en")) {
            choose(i, locale);
            Log::Warning("No device language match. Defaulted to English.");
            co_return;
        }
    }
    Log::Warning("No valid locale found.");
}

}  // namespace game
