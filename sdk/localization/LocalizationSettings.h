#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "sdk/localization/Locale.h"

namespace sdk {

// The localization package: the ordered list of available locales (from
// assets/Localization/Locales.json), the selected locale, and the string tables
// (assets/Localization/<code>.json, checked against en.json). Nothing is read until the
// first call to InitializationOperation; wait on it before reading the list. Main thread only.
class LocalizationSettings {
public:
    static constexpr const char* LOCALES_FILE = "Localization/Locales.json";
    static constexpr const char* ENGLISH_FILE = "Localization/en.json";

    // Started by the first call; completes once the locale list and every string table are in.
    static std::shared_ptr<engine::AsyncOperation> InitializationOperation();
    static bool IsInitialized();

    // Empty until initialized. Positions are the locale indices the game stores.
    static const std::vector<Locale>& AvailableLocales();

    // Null when none is selected (texts are then English).
    static const Locale* SelectedLocale();
    // `locale` must be an element of AvailableLocales, or null. Raises SelectedLocaleChanged
    // when the selection really changes.
    static void SetSelectedLocale(const Locale* locale);
    static engine::Event<const Locale*>& SelectedLocaleChanged();

    // The text for `key` in the selected locale. A key the locale's table lacks gives the
    // English text (its warning was logged when the table was read); a key not even English
    // has gives the key itself, with one warning line per key.
    static std::string GetLocalizedString(const std::string& key);
    static std::string GetLocalizedString(const std::string& key, const Locale* locale);

    // Replaces the configured list (tests, tools): the next initialization uses `locales`
    // instead of Locales.json and reads the tables that exist for them without warning about
    // those that do not. Clears the selection and the initialization.
    static void UseLocales(std::vector<Locale> locales);
    // Back to nothing read and nothing selected; listeners are dropped. For tests.
    static void Reset();
};

}  // namespace sdk
