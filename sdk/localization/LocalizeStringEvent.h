#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace sdk {

class Locale;

// The package's localized-string component: it looks its key up in the selected locale and
// hands the text to onUpdateString's listeners (a label's setter, or a component that fixes
// the text first) once the package is initialized, and again on every locale change.
class LocalizeStringEvent : public engine::Behaviour {
public:
    // Subscribes to locale changes, starts the package's initialization if need be and hands
    // the current text out once it is done.
    void OnEnable() override;
    void OnDisable() override;

    engine::Event<const std::string&> onUpdateString;

    const std::string& key() const { return entryKey; }
    // Both refresh at once when the package is initialized.
    void SetKey(std::string key);
    // Values for the text's {0}, {1}, ... ("Level {0}").
    void SetArguments(std::vector<std::string> arguments);
    const std::vector<std::string>& arguments() const { return args; }

    // Looks the text up again and hands it to the listeners; nothing before initialization.
    void RefreshString();
    // The text RefreshString last handed out.
    const std::string& currentString() const { return lastString; }

private:
    engine::Routine RefreshWhenInitialized();
    void OnLocaleChanged(const Locale* locale);

    std::string entryKey;
    std::vector<std::string> args;
    std::string lastString;
};

}  // namespace sdk
