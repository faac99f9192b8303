#include "engine/core/AssetRoot.h"

#include <filesystem>

namespace engine {

std::vector<std::string> AssetRoot::Candidates(const std::string& executableDir) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(executableDir).lexically_normal();
    if (!dir.has_filename()) dir = dir.parent_path();  // "bin/" names the folder "bin"
    // The build tree first: a build folder inside an installed prefix still runs its own files.
    return {(dir / INSTALLED_SUBDIR).lexically_normal().string(),
            (dir.parent_path() / INSTALLED_SUBDIR).lexically_normal().string()};
}

std::optional<std::string> AssetRoot::Find(const std::string& executableDir) {
    if (executableDir.empty()) return std::nullopt;
    for (const std::string& candidate : Candidates(executableDir)) {
        std::error_code ec;
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
