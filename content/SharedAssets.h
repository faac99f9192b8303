#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace game {
class LevelDatabase;
class ProjectData;
}  // namespace game

namespace content {

// The configuration assets every scene points at, loaded once per process on first use.
class SharedAssets {
public:
    static std::shared_ptr<game::LevelDatabase> Levels();
    static std::shared_ptr<game::ProjectData> Project();
    // Loads both on a worker, so the parsing overlaps the window's creation; a caller that
    // gets there first waits for the load in progress. The thread joins when dropped.
    static std::jthread LoadInBackground();

    static constexpr const char* PROJECT_DATA_PATH = "Resources/ProjectData.json";

    // The shipped files the game has no sensible stand-in for (the levels, the settings, the
    // locale list and the English texts every other table falls back on): without one of
    // them the game does not start. Every other file falls back on its own.
    static std::vector<std::string> IndispensableFiles();
    // Those of them the assets root lacks, in the order above.
    static std::vector<std::string> MissingIndispensableFiles();
};

}  // namespace content
