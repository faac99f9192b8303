#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Where a desktop build finds its shipped files, by the executable's own folder: the build
// tree keeps a copy in <build>/share/ringfall beside the game, and an installed game in
// <prefix>/bin finds <prefix>/share/ringfall. Nothing points back at the source tree.
class AssetRoot {
public:
    static constexpr const char* INSTALLED_SUBDIR = "share/ringfall";

    // The folders looked at, in order, for an executable in `executableDir`.
    static std::vector<std::string> Candidates(const std::string& executableDir);
    // The first candidate that is a folder; nullopt when none is.
    static std::optional<std::string> Find(const std::string& executableDir);
};

}  // namespace engine
