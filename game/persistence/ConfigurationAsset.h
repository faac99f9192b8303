#pragma once

namespace game {

// Read-only data that ships with the game and is loaded once (the level database, the
// gameplay and sound settings). Some also need a start-up step: see IInitialized.
class ConfigurationAsset {
public:
    virtual ~ConfigurationAsset() = default;
};

}  // namespace game
