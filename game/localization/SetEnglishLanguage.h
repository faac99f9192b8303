#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// A button that switches to the locale whose code is exactly "en" and remembers it.
class SetEnglishLanguage : public engine::Behaviour {
public:
    // Bound to the button; takes effect once the localization package has initialized.
    void SetEnglish();

private:
    engine::Routine SwitchToEnglish();
};

}  // namespace game
