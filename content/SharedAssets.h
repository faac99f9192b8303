#pragma once

#include <memory>
#include <thread>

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
};

}  // namespace content
