// The entry point as SDL's platforms call it: Android's activity loads libmain.so and calls
// SDL_main on its own thread; on the desktop, app/main.cpp calls it from main().
#include <SDL_main.h>

#include "engine/core/GameEntry.h"

int SDL_main(int argc, char* argv[]) { return engine::GameEntry::Run(argc, argv); }
