#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/localization/LocaleInfo.h"

namespace engine {
class Dropdown;
class Image;
}  // namespace engine

namespace game {

// A language dropdown with one entry per locale of the package (entry i is locale i). At
// start it preselects the locale last picked here, or the selected one, without counting
// that as a choice; a pick switches the locale, remembers its code and index, and shows the
// flag configured for it.
class LanguageSelectorWithAutoFlags : public engine::Behaviour {
public:
    // Starts filling the dropdown; it finishes once the localization package has initialized.
    void Start() override;
    // Unhooks from the dropdown, which may outlive this component.
    void OnDestroy() override;

    // The dropdown's value-changed listener, added by the component itself.
    void OnLanguageChanged(int index);

    engine::Ref<engine::Dropdown> languageDropdown;
    engine::Ref<engine::Image> flagImage;
    std::vector<LocaleInfo> localeMappings;

private:
    engine::Routine InitializeDropdown();
    void UpdateFlag(int index);
    const LocaleInfo* FindMapping(const std::string& code) const;
};

}  // namespace game
