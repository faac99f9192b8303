#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/gameplay/Level.h"
#include "game/gameplay/LevelColorPreset.h"
#include "game/gameplay/LevelPlatformType.h"
#include "game/persistence/ConfigurationAsset.h"
#include "game/persistence/IInitialized.h"

namespace game {

// All levels in play order, the ring types and the colour presets. Loaded from a data file
// (format in docs/levels.md); Init links each level to its ring type, GetLevel draws a preset.
class LevelDatabase : public ConfigurationAsset, public IInitialized {
public:
    static constexpr const char* DEFAULT_ASSET_PATH = "Resources/LevelDatabase.json";

    LevelDatabase() = default;
    // A copy shares the presets (they are references) and re-links its levels to its own types.
    LevelDatabase(const LevelDatabase& other);
    LevelDatabase& operator=(const LevelDatabase& other);
    LevelDatabase(LevelDatabase&&) noexcept = default;
    LevelDatabase& operator=(LevelDatabase&&) noexcept = default;

    // Links every level to the ring type its levelPlatformTypeID names.
    void Init() override;
    // The level at index id with a freshly drawn colour preset, or null when id is out of range.
    Level* GetLevel(std::int32_t id);

    // Reads and validates a data file through engine::Assets. Every problem gives one error
    // line naming the file (and the level and ring) and a fallback; an unreadable or malformed
    // file gives the built-in database. The result is not yet Init-ed.
    static LevelDatabase LoadFromAsset(const std::string& assetPath = DEFAULT_ASSET_PATH);
    // The same validation on text already read; fileLabel names the file in error lines.
    static LevelDatabase LoadFromText(const std::string& text, const std::string& fileLabel);
    // One easy level, the three ring types and one preset: what the game plays when the file is unusable.
    static LevelDatabase BuiltIn();

    std::vector<Level> levels;
    std::vector<LevelPlatformType> levelPlatformTypes;
    std::vector<std::shared_ptr<LevelColorPreset>> levelColorPresets;
};

}  // namespace game
