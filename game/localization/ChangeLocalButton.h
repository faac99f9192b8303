#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace sdk {
class Locale;
}

namespace game {

// A language button: at start it restores the remembered locale (Norwegian is replaced by
// English) or falls back to English; each press moves on to the next locale in the package's
// list, wrapping round, remembers it and shows its flag from Resources/Flags/flag_<code>.png.
class ChangeLocalButton : public engine::Behaviour {
public:
    // Starts the first selection; it finishes once the localization package has initialized.
    void Start() override;

    // Bound to the button: starts one step to the next locale (presses queue up).
    void ChangeLanguage();

    engine::Ref<engine::Image> flagImage;  // may be left empty: then no flag is loaded

    int currentLocaleIndex() const { return localeIndex; }

private:
    engine::Routine InitialSelection();
    engine::Routine CycleLocale();
    void SetLocaleAndFlag(const sdk::Locale& locale);
    bool IsValidLocaleIndex(const std::vector<sdk::Locale>& locales) const;
    void SetLocaleToEnglish(const std::vector<sdk::Locale>& locales);

    int localeIndex = 0;  // the locale index this button believes is selected
};

}  // namespace game
