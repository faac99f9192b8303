// The desktop executable: a thin program around the game's library (libringfall.so), which
// Android loads as libmain.so and enters the same way, through SDL_main. (On Linux SDL needs
// no SDL_SetMainReady: its main is the program's own.)
#include <SDL_main.h>

int main(int argc, char* argv[]) { return SDL_main(argc, argv); }
