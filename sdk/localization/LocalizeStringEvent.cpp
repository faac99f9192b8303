#include "sdk/localization/LocalizeStringEvent.h"

#include "sdk/localization/LocalizationSettings.h"
#include "sdk/localization/StringTable.h"

namespace sdk {

void LocalizeStringEvent::OnEnable() {
    LocalizationSettings::SelectedLocaleChanged().Add(this, &LocalizeStringEvent::OnLocaleChanged);
    // Asking for the operation starts the package loading when nobody has yet.
    if (LocalizationSettings::InitializationOperation()->isDone())
        RefreshString();
    else
        StartCoroutine(RefreshWhenInitialized());
}

void LocalizeStringEvent::OnDisable() {
    LocalizationSettings::SelectedLocaleChanged().Remove(this, &LocalizeStringEvent::OnLocaleChanged);
}

void LocalizeStringEvent::SetKey(std::string key) {
    entryKey = std::move(key);
    RefreshString();
}

void LocalizeStringEvent::SetArguments(std::vector<std::string> arguments) {
    args = std::move(arguments);
    RefreshString();
}

void LocalizeStringEvent::RefreshString() {
    if (!LocalizationSettings::IsInitialized() || entryKey.empty()) return;
    // A listener may change the key; it gets its own copy of the text.
    const std::string text = StringTable::Format(LocalizationSettings::GetLocalizedString(entryKey), args);
    lastString = text;
    onUpdateString.Raise(text);
}

engine::Routine LocalizeStringEvent::RefreshWhenInitialized() {
    co_await LocalizationSettings::InitializationOperation();
    RefreshString();
}

void LocalizeStringEvent::OnLocaleChanged(const Locale*) { RefreshString(); }

}  // namespace sdk
