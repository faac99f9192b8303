// The parts of Application that ask the platform, through SDL.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"

namespace engine {

std::string Application::DefaultDataPath() {
    // SDL takes a set but empty XDG_DATA_HOME for a folder and answers "/ringfall/"; the XDG
    // rule is to treat it as unset, which on the desktop means ~/.local/share.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && !*xdg && home && *home) {
        const std::string path = std::string(home) + "/.local/share/ringfall";
        std::error_code ec;
        std::filesystem::create_directories(path, ec);
        return path;
    }
    char* pref = SDL_GetPrefPath("", "ringfall");
    if (!pref) return "ringfall-data";  // no home of any kind: beside wherever the game was started
    std::string path = pref;
    SDL_free(pref);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace engine
