#pragma once

namespace engine {

// Where the game starts once the platform has started it. The game defines Run (app/);
// the SDL backend's SDL_main calls it, which is how Android starts libmain.so and how the
// desktop's thin executable starts the same library.
class GameEntry {
public:
    static int Run(int argc, char** argv);
};

}  // namespace engine
