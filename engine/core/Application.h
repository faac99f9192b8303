#pragma once

#include <functional>
#include <string>

namespace engine {

// Facts about the running game and the few things it asks of the platform.
class Application {
public:
    static std::string version();
    // Where saved state lives: --data-dir, else DefaultDataPath().
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The platform's folder for the game's own files (SDL's preference path): internal storage
    // on Android, $XDG_DATA_HOME/ringfall (~/.local/share/ringfall) on the desktop.
    static std::string DefaultDataPath();

    // Ends the main loop after this frame (OnApplicationQuit runs first).
    static void Quit();

    // Opens an http or https address in the browser; anything else is refused with a warning.
    static bool OpenURL(const std::string& url);
    // The platform's way of opening addresses (the window backend sets one); tests may set their own.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    // A random identifier made on first use and kept in the data folder.
    static std::string deviceUniqueIdentifier();

    static bool isMobilePlatform();
    static std::string platform();
};

}  // namespace engine
