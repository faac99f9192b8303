/*
 * Looks a name up in a tilde-separated text resource and converts the text found. FindValueText
 * scans line by line and returns a copy of the value; GetValue in the header passes it to the
 * Convert overload for its type and falls back to the default when either step fails.
 */
#include "game/persistence/ProjectSettings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "engine/core/Resources.h"

namespace game {

std::optional<std::string> ProjectSettings::FindValueText(const std::string& name) {
    const std::optional<std::string> resource = engine::Resources::LoadText(FILE_NAME);
    if (!resource) return std::nullopt;
    const std::string& text = *resource;
    size_t lineStart = 0;
    // The last line need not end with a newline: lineEnd is then the text size, and lineStart
    // moves one past it, which ends the loop.
    while (lineStart <= text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        const size_t tilde = line.find('~');
        const std::string_view lineName = line.substr(0, tilde);
        if (lineName == name) {
            // The first matching line decides, even when its value is empty.
            if (tilde == std::string_view::npos) return std::nullopt;
            // For "speed~5~note" the rest is "5~note" and the value "5".
            const std::string_view rest = line.substr(tilde + 1);
            const std::string_view value = rest.substr(0, rest.find('~'));
            if (value.empty()) return std::nullopt;
            // Copied, because the views point into resource, which ends with this call.
            return std::string(value);
        }
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

namespace {

template <typename T>
bool ParseWhole(std::string_view text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but no plus, so "+5" has its sign skipped here.
    if (first != last && *first == '+') ++first;
    T value{};
    const auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) return false;
    out = value;
    return true;
}

}  // namespace

bool ProjectSettings::Convert(std::string_view text, int& out) { return ParseWhole(text, out); }
bool ProjectSettings::Convert(std::string_view text, long long& out) { return ParseWhole(text, out); }
bool ProjectSettings::Convert(std::string_view text, float& out) { return ParseWhole(text, out); }
bool ProjectSettings::Convert(std::string_view text, double& out) { return ParseWhole(text, out); }

bool ProjectSettings::Convert(std::string_view text, bool& out) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only these two words count, in any letter case; "1" is not a bool.
    if (lower == "true") {
        out = true;
        return true;
    }
    if (lower == "false") {
        out = false;
        return true;
    }
    return false;
}

bool ProjectSettings::Convert(std::string_view text, std::string& out) {
    out = std::string(text);
    return true;
}

}  // namespace game
