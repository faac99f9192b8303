#pragma once

#include <memory>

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

    static constexpr const char* PROJECT_DATA_PATH = "Resources/ProjectData.json";
};

}  // namespace content
