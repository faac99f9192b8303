/*
 * Stands between the localized-string component and the label. Awake makes OnLocalizedTextChanged
 * the listener and asks for the current string again; from then on each string is shaped or passed
 * through according to the locale selected when it arrives. OnDestroy takes the listener off.
 */
#include "game/localization/FixRTLRuntimeUIText.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "sdk/localization/ArabicShaper.h"
#include "sdk/localization/LocalizationSettings.h"
#include "sdk/localization/LocalizeStringEvent.h"

using namespace engine;

namespace game {

namespace {

constexpr std::array<std::string_view, 4> RTL_LANGUAGES{"ar", "ur", "fa", "he"};

// Empty text counts as blank too, since the loop then finds nothing to reject.
bool IsBlank(std::string_view text) {
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f') return false;
    return true;
}

}  // namespace

void FixRTLRuntimeUIText::Awake() {
    uiText = GetComponent<Text>();
    localizeEvent = GetComponent<sdk::LocalizeStringEvent>();
    sdk::LocalizeStringEvent* localize = localizeEvent.Get();
    if (!localize) {
        Log::Warning("FixRTLRuntimeUIText on '" + name() + "': no localized-string component beside it");
        return;
    }
    // Drops listeners added by others as well, so none of them can write the unshaped string over
    // the shaped one. A listener that must survive has to be added after this.
    localize->onUpdateString.Clear();
    localize->onUpdateString.Add(this, &FixRTLRuntimeUIText::OnLocalizedTextChanged);
    // Built in one batch, the localized string may have handed out its text already, to the
    // listener just removed: have it again, fixed.
    localize->RefreshString();
}

void FixRTLRuntimeUIText::OnDestroy() {
    // The handler is bound to this object, so it must leave the event before the object goes.
    if (sdk::LocalizeStringEvent* localize = localizeEvent.Get())
        localize->onUpdateString.Remove(this, &FixRTLRuntimeUIText::OnLocalizedTextChanged);
}

void FixRTLRuntimeUIText::OnLocalizedTextChanged(const std::string& text) {
    Text* label = uiText.Get();
    if (!label) return;
    if (IsBlank(text)) {
        label->SetText("");
        return;
    }
    if (IsRTLLanguage(GetCurrentLanguageCode()))
        label->SetText(sdk::ArabicShaper::Shape(text, showTashkeel, useHinduNumbers));
    else
        label->SetText(text);
}

std::string FixRTLRuntimeUIText::GetCurrentLanguageCode() const {
    const sdk::Locale* locale = sdk::LocalizationSettings::SelectedLocale();
    // With the default "en" the text is then shown unshaped.
    if (!locale) return languageCode;
    const std::string& code = locale->code();
    // Without a '-' find returns npos and substr keeps the whole code, so "he" stays "he".
    return code.substr(0, code.find('-'));
}

// Compares whole codes, so it needs the language part alone: "ar" matches, "ar-eg" does not.
bool FixRTLRuntimeUIText::IsRTLLanguage(std::string_view code) {
    for (std::string_view rtl : RTL_LANGUAGES)
        if (code == rtl) return true;
    return false;
}

}  // namespace game
