#pragma once

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Assets.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace benchsupport {

// A copy of the assets whose first level is a long run of breakable rings, so the descent
// never stops while a benchmark measures it. The caller removes the folder.
inline std::filesystem::path LongLevelAssets(const std::string& label, int rings) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("ringfall-" + label + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(RINGFALL_ASSETS_DIR, root / "assets", fs::copy_options::recursive);
    nlohmann::json shipped = nlohmann::json::parse(std::ifstream(root / "assets/Resources/LevelDatabase.json"));
    nlohmann::json level = {{"levelPlatformTypeID", 1},
                            {"levelPlatformsData", std::vector<std::string>(static_cast<size_t>(rings), "0000000000")}};
    nlohmann::json test = {{"levelPlatformTypes", shipped["levelPlatformTypes"]},
                           {"levelColorPresets", shipped["levelColorPresets"]},
                           {"levels", nlohmann::json::array({level})}};
    std::ofstream(root / "assets/Resources/LevelDatabase.json") << test.dump();
    return root;
}

// For the life of a benchmark: the long level's assets in use, the console quiet; then the
// previous assets back and the copy removed.
class LongLevelRun {
public:
    LongLevelRun(const std::string& label, int rings)
        : root(LongLevelAssets(label, rings)), previousRoot(engine::Assets::Root()) {
        engine::Assets::SetRoot((root / "assets").string());
        engine::Log::SetConsoleEnabled(false);
    }
    ~LongLevelRun() {
        engine::Log::SetConsoleEnabled(true);
        engine::Assets::SetRoot(previousRoot);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    LongLevelRun(const LongLevelRun&) = delete;
    LongLevelRun& operator=(const LongLevelRun&) = delete;

private:
    std::filesystem::path root;
    std::string previousRoot;
};

// Holds the pointer for play from the frame `hold` is set on, as a player keeping a finger down.
class Holding : public engine::FrameSystem {
public:
    void OnPlatformEvents() override { engine::Input::SetKey(engine::KeyCode::Space, hold); }
    bool hold = false;
};

}  // namespace benchsupport
