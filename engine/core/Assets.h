#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The one way game and engine code read shipped files. Paths are relative to the
// assets root ("Resources/ProjectSettings.txt"). On desktop the root is the assets/
// folder (--assets overrides it); on a phone the files live inside the package, which
// is why nothing here opens paths directly.
class Assets {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();

    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& relativePath);
    static std::optional<std::string> ReadText(const std::string& relativePath);
};

}  // namespace engine
