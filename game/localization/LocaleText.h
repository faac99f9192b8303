#pragma once

#include <string>
#include <string_view>

namespace game {

// The plain, case-sensitive text tests the language rules are written in.
class LocaleText {
public:
    // ASCII letters lowered; other bytes (UTF-8 included) kept.
    static std::string Lower(std::string_view text);
    static bool StartsWith(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }
    static bool Contains(std::string_view text, std::string_view part) {
        return text.find(part) != std::string_view::npos;
    }
};

}  // namespace game
