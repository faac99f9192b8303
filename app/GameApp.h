#pragma once

#include "app/Options.h"
#include "engine/core/DataFolder.h"

// Sets the engine up from the options, loads the first scene and runs frames until the game
// quits. Returns the process exit status.
class GameApp {
public:
    explicit GameApp(Options options);
    int Run();

private:
    bool Prepare();
    int RunGame();

    Options options;
    // Held while the game runs: one game per data folder.
    engine::DataFolder dataFolder;
    int prepareStatus = 2;  // the exit status when Prepare fails
};
