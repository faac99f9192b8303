#pragma once

#include <optional>
#include <string_view>

namespace game {

// The device language's lower-case English name to the code of the locale written for it.
// Exact, case-sensitive match on the whole name.
class DeviceLanguageCodes {
public:
    // The row's code, or nothing when the name has no row.
    static std::optional<std::string_view> Find(std::string_view languageName);
    // The language part of a code: everything before its first '-' ("pt-br" gives "pt").
    static std::string_view LanguagePart(std::string_view code);
};

}  // namespace game
