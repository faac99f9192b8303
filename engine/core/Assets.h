#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The one way game and engine code read shipped files. Paths are relative to the
// assets root ("Resources/ProjectSettings.txt"). On desktop the root is found beside the
// executable (AssetRoot; --assets overrides it); on a phone the files live inside the
// package, which is why nothing here opens paths directly.
class Assets {
public:
    static void SetRoot(std::string root);
    // Until SetRoot: the folder AssetRoot finds for this executable, or empty when there is none.
    static const std::string& Root();
    // The folder of the running executable, or empty where the platform has none.
    static std::string ExecutableDir();

    static bool Exists(const std::string& relativePath);

    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& relativePath);
    static std::optional<std::string> ReadText(const std::string& relativePath);
};

}  // namespace engine
