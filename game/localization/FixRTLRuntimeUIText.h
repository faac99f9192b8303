#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace sdk {
class LocalizeStringEvent;
}

namespace game {

// Sits beside a UI text filled by the package's localized-string component and becomes
// that component's only listener: each new string is shaped for display when the selected
// locale is Arabic, Urdu, Persian or Hebrew, and shown as it is otherwise.
class FixRTLRuntimeUIText : public engine::Behaviour {
public:
    // Takes the text and the localized-string component of this object, subscribes, and has
    // the current string handed out again.
    void Awake() override;
    void OnDestroy() override;

    void OnLocalizedTextChanged(const std::string& text);
    // The selected locale's code up to its first "-" ("ar-eg" gives "ar"); languageCode
    // when no locale is selected.
    std::string GetCurrentLanguageCode() const;
    static bool IsRTLLanguage(std::string_view code);

    std::string languageCode = "en";
    bool showTashkeel = true;
    bool useHinduNumbers = false;

private:
    engine::Ref<engine::Text> uiText;
    engine::Ref<sdk::LocalizeStringEvent> localizeEvent;
};

}  // namespace game
