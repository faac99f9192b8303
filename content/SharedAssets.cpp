/*
 * Gives the program one shared copy of the level database and of the project data, and checks that
 * the files it cannot do without exist. Each asset loads on first request into a function-local
 * static; a thread that asks during the load waits for the same copy.
 */
#include "content/SharedAssets.h"

#include "engine/core/Assets.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/persistence/ProjectData.h"
#include "game/persistence/ProjectSettings.h"
#include "sdk/localization/LocalizationSettings.h"

namespace content {

std::shared_ptr<game::LevelDatabase> SharedAssets::Levels() {
    static std::shared_ptr<game::LevelDatabase> levels =
        std::make_shared<game::LevelDatabase>(game::LevelDatabase::LoadFromAsset());
    return levels;
}

std::shared_ptr<game::ProjectData> SharedAssets::Project() {
    // If loading gives null, a default ProjectData takes its place, so callers need no null check.
    // The result is kept for the whole run, and a failed load is not tried again.
    static std::shared_ptr<game::ProjectData> project = [] {
        std::shared_ptr<game::ProjectData> loaded = game::ProjectData::Load(PROJECT_DATA_PATH);
        return loaded ? loaded : std::make_shared<game::ProjectData>();
    }();
    return project;
}

std::vector<std::string> SharedAssets::IndispensableFiles() {
    return {game::LevelDatabase::DEFAULT_ASSET_PATH, PROJECT_DATA_PATH,
            std::string("Resources/") + game::ProjectSettings::FILE_NAME + ".txt",
            sdk::LocalizationSettings::LOCALES_FILE, sdk::LocalizationSettings::ENGLISH_FILE};
}

// Keeps the order of IndispensableFiles; an empty result means every file was found.
std::vector<std::string> SharedAssets::MissingIndispensableFiles() {
    std::vector<std::string> missing;
    for (const std::string& file : IndispensableFiles())
        if (!engine::Assets::Exists(file)) missing.push_back(file);
    return missing;
}

// The caller must keep the returned thread. A jthread joins when destroyed, so dropping it would
// block until both loads finish.
std::jthread SharedAssets::LoadInBackground() {
    return std::jthread([] {
        Levels();
        Project();
    });
}

}  // namespace content
