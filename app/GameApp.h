#pragma once

#include "app/Options.h"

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
};
