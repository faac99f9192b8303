#pragma once

namespace game {

// Preference keys of the language choice.
struct LocaleKeys {
    // Locale index (position in the package's list) of the last chosen locale.
    static constexpr const char* SELECTED_LOCALE_INDEX = "SelectedLocaleIndex";
    // Identifier code of the locale last picked in the language dropdown, case as listed.
    static constexpr const char* SELECTED_LOCALE_CODE = "selectedLocaleCode";
};

}  // namespace game
