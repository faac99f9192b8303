#pragma once

#include <optional>
#include <string>

namespace engine {

// Built-in resources by path, from assets/Resources/, named without their extension
// ("ProjectSettings" finds Resources/ProjectSettings.txt).
class Resources {
public:
    static std::optional<std::string> LoadText(const std::string& path);
};

}  // namespace engine
