/*
 * Feeds arbitrary bytes to the level loader and aborts, which the fuzzer reports as a crash, when
 * the loaded database breaks a rule.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzLog.h"
#include "game/gameplay/LevelDatabase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::WatchLog();
    return 0;
}

// Loads the bytes as a level database, links it and draws every level, as the game does.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    game::LevelDatabase db =
        game::LevelDatabase::LoadFromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
    // Holds for unreadable input too: the loader must still come back with at least one level,
    // platform type and colour preset.
    if (db.levels.empty() || db.levelPlatformTypes.empty() || db.levelColorPresets.empty()) std::abort();
    db.Init();
    for (std::size_t i = 0; i < db.levels.size(); ++i) {
        game::Level* level = db.GetLevel(static_cast<std::int32_t>(i));
        if (!level || !level->levelPlatformType || !level->levelColorPreset) std::abort();
        // A ring may hold fewer entries than its platform type has elements, but not more: with 12
        // elements, 13 entries abort.
        for (const auto& ring : level->levelPlatformsData)
            if (ring.data.size() > static_cast<std::size_t>(level->levelPlatformType->elementsAmount)) std::abort();
    }
    return 0;
}
