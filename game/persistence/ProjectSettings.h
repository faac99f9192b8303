#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

// Typed values from the built-in text resource "ProjectSettings": one "name~value" line per
// setting. The resource is read again on every call; nothing is cached.
class ProjectSettings {
public:
    static constexpr const char* FILE_PATH = "/Vantrel/Resources/";
    static constexpr const char* FILE_NAME = "ProjectSettings";
    static constexpr const char* FILE_EXTENSION = ".txt";

    // The value of `name` converted to T, or defaultValue when the resource, the name or the
    // value is missing, or the value text is not a T.
    template <typename T>
    static T GetValue(const std::string& name, const T& defaultValue) {
        const std::optional<std::string> text = FindValueText(name);
        if (!text) return defaultValue;
        T value{};
        if (!Convert(*text, value)) return defaultValue;
        return value;
    }

    // The text between the first and the second tilde of the first line named `name`.
    static std::optional<std::string> FindValueText(const std::string& name);

    static bool Convert(std::string_view text, int& out);
    static bool Convert(std::string_view text, long long& out);
    static bool Convert(std::string_view text, float& out);
    static bool Convert(std::string_view text, double& out);
    static bool Convert(std::string_view text, bool& out);
    static bool Convert(std::string_view text, std::string& out);
};

}  // namespace game
