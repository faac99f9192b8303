#pragma once

#include "game/persistence/PrefsKeys.h"

namespace game {

// Preference keys of the language choice.
struct LocaleKeys {
    // Locale index (position in the package's list) of the last chosen locale.
    static constexpr const char* SELECTED_LOCALE_INDEX = PrefsKeys::SELECTED_LOCALE_INDEX;
    // Identifier code of the locale last picked in the language dropdown, case as listed.
    static constexpr const char* SELECTED_LOCALE_CODE = PrefsKeys::SELECTED_LOCALE_CODE;
};

}  // namespace game
