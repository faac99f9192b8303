#include "content/SharedAssets.h"

#include "game/gameplay/LevelDatabase.h"
#include "game/persistence/ProjectData.h"

namespace content {

std::shared_ptr<game::LevelDatabase> SharedAssets::Levels() {
    static std::shared_ptr<game::LevelDatabase> levels =
        std::make_shared<game::LevelDatabase>(game::LevelDatabase::LoadFromAsset());
    return levels;
}

std::shared_ptr<game::ProjectData> SharedAssets::Project() {
    static std::shared_ptr<game::ProjectData> project = [] {
        std::shared_ptr<game::ProjectData> loaded = game::ProjectData::Load(PROJECT_DATA_PATH);
        return loaded ? loaded : std::make_shared<game::ProjectData>();
    }();
    return project;
}

std::jthread SharedAssets::LoadInBackground() {
    return std::jthread([] {
        Levels();
        Project();
    });
}

}  // namespace content
