#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Chooses the locale once at start: the remembered one, else one matching the device
// language (the Chinese rule, or the locale whose language part is that of the device
// language's row in DeviceLanguageCodes), else English; remembers a new choice in the
// preferences store.
class AutoLanguageInitializer : public engine::Behaviour {
public:
    // Starts the choice; it finishes once the localization package has initialized.
    void Start() override;

private:
    engine::Routine ChooseLocale();
};

}  // namespace game
