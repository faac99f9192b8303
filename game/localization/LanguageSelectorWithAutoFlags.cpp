/*
 * Fills a dropdown with one entry per available locale and keeps the selected locale, the saved
 * choice and the flag in step with it. Entries follow the order of the package's list, so an
 * entry's index is also its locale's index, and OnLanguageChanged and UpdateFlag rely on that.
 * InitializeDropdown waits for the package, restores the saved locale and only then listens for
 * the player's picks. The mappings supply display names and flags.
 */
#include "game/localization/LanguageSelectorWithAutoFlags.h"

#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/LocaleKeys.h"
#include "sdk/localization/LocalizationSettings.h"

using namespace engine;
using sdk::LocalizationSettings;

namespace game {

void LanguageSelectorWithAutoFlags::Start() { StartCoroutine(InitializeDropdown()); }

void LanguageSelectorWithAutoFlags::OnDestroy() {
    if (Dropdown* dropdown = languageDropdown.Get())
        dropdown->onValueChanged.Remove(this, &LanguageSelectorWithAutoFlags::OnLanguageChanged);
}

Routine LanguageSelectorWithAutoFlags::InitializeDropdown() {
    co_await LocalizationSettings::InitializationOperation();
    const std::vector<sdk::Locale>& locales = LocalizationSettings::AvailableLocales();
    Dropdown* dropdown = languageDropdown.Get();
    // Without a dropdown the run ends here, before the saved code is read, so no saved locale is
    // restored.
    if (!dropdown) {
        Log::Warning("LanguageSelectorWithAutoFlags on '" + name() + "': no dropdown set");
        co_return;
    }
    dropdown->ClearOptions();
    std::vector<std::string> options;
    options.reserve(locales.size());

    // Matching by code finds the saved locale even when its place in the list has changed.
    const std::optional<std::string> savedCode = PlayerPrefs::FindString(LocaleKeys::SELECTED_LOCALE_CODE);
    int preselected = 0;
    for (size_t i = 0; i < locales.size(); ++i) {
        const sdk::Locale& locale = locales[i];
        const LocaleInfo* mapping = FindMapping(locale.code());
        // A locale without a mapping still gets an entry under its own name; leaving it out would
        // shift the indices of those after it.
        options.push_back(mapping ? mapping->displayName : locale.displayName());
        // The saved locale overrides the one selected so far: with entry 0 selected and entry 2
        // saved, preselected goes from 0 to 2. If the saved code is not in the list, the selected
        // locale's entry is shown, or entry 0 when none is selected.
        if (savedCode && !savedCode->empty() && locale.code() == *savedCode) {
            LocalizationSettings::SetSelectedLocale(&locale);
            preselected = static_cast<int>(i);
        } else if (LocalizationSettings::SelectedLocale() == &locale) {
            preselected = static_cast<int>(i);
        }
    }

    dropdown->AddOptions(options);
    dropdown->SetValue(preselected);
    // Added only now, so the preselection above is not taken for the player's choice.
    dropdown->onValueChanged.Add(this, &LanguageSelectorWithAutoFlags::OnLanguageChanged);
    UpdateFlag(preselected);
}

void LanguageSelectorWithAutoFlags::OnLanguageChanged(int index) {
    const std::vector<sdk::Locale>& locales = LocalizationSettings::AvailableLocales();
    if (index < 0 || index >= static_cast<int>(locales.size())) {
        Log::Warning("LanguageSelectorWithAutoFlags: no locale at entry " + std::to_string(index));
        return;
    }
    const sdk::Locale& locale = locales[static_cast<size_t>(index)];
    LocalizationSettings::SetSelectedLocale(&locale);
    // Both forms are stored because this class restores by code, while AutoLanguageInitializer and
    // ChangeLocalButton read the index.
    PlayerPrefs::SetString(LocaleKeys::SELECTED_LOCALE_CODE, locale.code());
    PlayerPrefs::SetInt(LocaleKeys::SELECTED_LOCALE_INDEX, index);
    UpdateFlag(index);
}

void LanguageSelectorWithAutoFlags::UpdateFlag(int index) {
    const std::vector<sdk::Locale>& locales = LocalizationSettings::AvailableLocales();
    // With no locales there is no entry, and so no flag to show.
    if (index < 0 || index >= static_cast<int>(locales.size())) return;
    const std::string& code = locales[static_cast<size_t>(index)].code();
    const LocaleInfo* mapping = FindMapping(code);
    // A locale with no mapping, or a mapping with no sprite, leaves the previous flag on the
    // image.
    if (mapping && mapping->flagSprite) {
        if (Image* image = flagImage.Get()) image->SetSprite(mapping->flagSprite);
    } else {
        Log::Warning("Flag sprite missing for locale '" + code + "'");
    }
}

// The code must match exactly, and the first of several equal mappings wins. The pointer leads
// into localeMappings, so use it before that list changes.
const LocaleInfo* LanguageSelectorWithAutoFlags::FindMapping(const std::string& code) const {
    for (const LocaleInfo& info : localeMappings)
        if (info.localeCode == code) return &info;
    return nullptr;
}

}  // namespace game
