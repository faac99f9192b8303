#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/SystemLanguage.h"
#include "engine/platform/PreferredLocale.h"

namespace engine {

// The language the device is set to. The window backend hands in the platform's list of
// preferred locales; `--language` (or a test) overrides it. Main thread only.
class DeviceLanguage {
public:
    using LocalesSource = std::function<std::vector<PreferredLocale>()>;

    // The override when one is set; otherwise the first preferred locale the enumeration
    // has a member for (read once, then kept); otherwise Unknown.
    static SystemLanguage Current();

    static void SetOverride(std::optional<SystemLanguage> language);
    static std::optional<SystemLanguage> Override();
    // Replaces where the preferred locales come from and forgets what was read before.
    static void SetLocalesSource(LocalesSource source);

    // The member for a locale ("zh" + "TW" is ChineseTraditional, "nb" is Norwegian);
    // Unknown for a language the enumeration has no member for.
    static SystemLanguage FromLocale(std::string_view language, std::string_view country);
    // What `--language` accepts: a member name in any case ("Arabic", "chinesesimplified")
    // or a locale code ("pt-BR", "zh_Hant", "he"). Nothing when it is neither.
    static std::optional<SystemLanguage> Parse(std::string_view text);
};

}  // namespace engine
