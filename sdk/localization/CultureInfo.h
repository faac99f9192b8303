#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// What the package knows about a locale's culture; the game reads only the language.
struct CultureInfo {
    std::string twoLetterISOLanguageName;  // ISO 639-1, lower case ("zh" for "zh-cn")

    // The culture of a locale code whose first subtag is a two-letter language ("pt-br",
    // "sr-latn-rs"); nothing for any other code ("-x", "fil", "").
    static std::optional<CultureInfo> ForCode(std::string_view code);
};

}  // namespace sdk
