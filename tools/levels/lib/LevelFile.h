#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/gameplay/LevelDatabase.h"

namespace levelkit {

// The level database's data file, written compactly: one line per level, one string of
// digits per ring (docs/levels.md). Files here are the tool's own, so they use plain streams.
class LevelFile {
public:
    static std::string Write(const game::LevelDatabase& db, const std::vector<std::string>& presetNames = {});
    static bool Save(const std::string& path, const std::string& text);
    static std::optional<std::string> Read(const std::string& path);
};

}  // namespace levelkit
