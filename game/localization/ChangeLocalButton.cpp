/*
 * Restores a locale at start, steps through the list on each press and shows the matching flag.
 * Both coroutines wait for the localization package and then work on localeIndex, the position in
 * the package's list. SetLocaleAndFlag neither reads nor updates that index, so its callers keep
 * the two in step. The saved index shares its preference key with AutoLanguageInitializer and
 * LanguageSelectorWithAutoFlags.
 */
#include "game/localization/ChangeLocalButton.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceLanguage.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "game/localization/LocaleKeys.h"
#include "game/localization/LocaleText.h"
#include "sdk/localization/LocalizationSettings.h"

using namespace engine;
using sdk::LocalizationSettings;

namespace game {

void ChangeLocalButton::Start() { StartCoroutine(InitialSelection()); }

void ChangeLocalButton::ChangeLanguage() { StartCoroutine(CycleLocale()); }

Routine ChangeLocalButton::InitialSelection() {
    co_await LocalizationSettings::InitializationOperation();
    const std::vector<sdk::Locale>& locales = LocalizationSettings::AvailableLocales();

    if (PlayerPrefs::HasKey(LocaleKeys::SELECTED_LOCALE_INDEX)) {
        // The member takes the saved number before it is checked, because IsValidLocaleIndex tests
        // the member. A bad number stays there if no English locale replaces it, and CycleLocale
        // has to cope with it.
        localeIndex = PlayerPrefs::GetInt(LocaleKeys::SELECTED_LOCALE_INDEX, 0);
        if (IsValidLocaleIndex(locales)) {
            const sdk::Locale& saved = locales[static_cast<size_t>(localeIndex)];
            // The switch to English also overwrites the saved index, so the next start restores
            // English directly.
            if (LocaleText::StartsWith(saved.code(), "nb")) {
                Log::Info("Saved locale is Norwegian — overriding with English.");
                SetLocaleToEnglish(locales);
            } else {
                SetLocaleAndFlag(saved);
            }
            co_return;
        }
    }
    // Only the log line depends on the device language; English is requested either way.
    if (DeviceLanguage::Current() == SystemLanguage::Norwegian)
        Log::Info("System language is Norwegian — overriding with English.");
    SetLocaleToEnglish(locales);
}

Routine ChangeLocalButton::CycleLocale() {
    co_await LocalizationSettings::InitializationOperation();
    const std::vector<sdk::Locale>& locales = LocalizationSettings::AvailableLocales();
    if (locales.empty()) {
        Log::Warning("No locales available!");
        co_return;
    }
    const int count = static_cast<int>(locales.size());
    // An index left below the list (a bad saved value and no English to fall back on)
    // counts as "before the first locale", so the step lands on the first.
    localeIndex = localeIndex < 0 ? 0 : (localeIndex + 1) % count;
    // In range for whatever index came before: with 3 locales, 2 steps to 0, a stale 7 gives 8 % 3
    // = 2, and a negative one gives 0.
    const sdk::Locale& locale = locales[static_cast<size_t>(localeIndex)];
    SetLocaleAndFlag(locale);
    PlayerPrefs::SetInt(LocaleKeys::SELECTED_LOCALE_INDEX, localeIndex);
    PlayerPrefs::Save();
    Log::Info("Switched to: " + locale.displayName());
}

void ChangeLocalButton::SetLocaleAndFlag(const sdk::Locale& locale) {
    // The locale is switched before the image is looked up, so a button without a flag image still
    // changes the language.
    LocalizationSettings::SetSelectedLocale(&locale);
    Image* image = flagImage.Get();
    if (!image) return;
    // A "pt-BR" locale looks for "Flags/flag_pt-br". If no sprite loads, the image keeps the flag
    // it had.
    const std::string path = "Flags/flag_" + LocaleText::Lower(locale.code());
    if (std::shared_ptr<Sprite> flag = Sprite::TryLoad(path))
        image->SetSprite(std::move(flag));
    else
        Log::Warning("Flag not found at path: Resources/" + path + ".png");
}

bool ChangeLocalButton::IsValidLocaleIndex(const std::vector<sdk::Locale>& locales) const {
    return localeIndex >= 0 && localeIndex < static_cast<int>(locales.size());
}

// Takes the first locale whose code starts with "en", whatever its region. With none in the list,
// the index, the selected locale and the preference stay as they were.
void ChangeLocalButton::SetLocaleToEnglish(const std::vector<sdk::Locale>& locales) {
    for (size_t i = 0; i < locales.size(); ++i) {
        if (!LocaleText::StartsWith(locales[i].code(), "en")) continue;
        localeIndex = static_cast<int>(i);
        SetLocaleAndFlag(locales[i]);
        PlayerPrefs::SetInt(LocaleKeys::SELECTED_LOCALE_INDEX, localeIndex);
        Log::Info("Forced fallback to English.");
        return;
    }
    Log::Warning("English locale not found.");
}

}  // namespace game
