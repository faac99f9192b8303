#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class ScriptCommandKind {
    Wait,         // wait SECONDS
    Frames,       // frames N
    Press,        // press: hold the pointer for play (clicks no UI)
    Release,      // release
    Tap,          // tap X Y: press and release at screen pixels (origin top left)
    Click,        // click NAME: tap the centre of the active button with that object name
    PrefInt,      // pref-int KEY VALUE
    PrefFloat,    // pref-float KEY VALUE
    PrefString,   // pref-str KEY TEXT
    DumpScene,    // dump scene
    DumpPrefs,    // dump prefs
    Screenshot,   // screenshot FILE
    Quit,         // quit
    Key,          // key NAME: press a key (space, enter, escape, back) and release it on the next frame
    Language,     // language CODE: switch to the locale with that code, as the language button would
    Background,   // background: the phone's home button; the game goes to the background
    Foreground,   // foreground: back from the background
    LowMemory,    // low-memory: the system is short of memory
    ContextLost,  // context-lost: the GL context is destroyed and made anew (in the background)
    TouchDown,    // touch-down ID X Y: a finger at screen pixels (origin top left)
    TouchMove,    // touch-move ID X Y
    TouchUp,      // touch-up ID: lifts where it last was
};

struct ScriptCommand {
    ScriptCommandKind kind = ScriptCommandKind::Quit;
    int line = 0;
    double number = 0.0;  // seconds, frame count, or the value of pref-int / pref-float
    float x = 0.0f, y = 0.0f;
    std::int64_t finger = 0;  // touch commands
    std::string key;          // preference key, button name, key name, locale code or file
    std::string text;         // pref-str text
};

// A parsed timeline of commands, one per line of the script file.
struct Script {
    std::vector<ScriptCommand> commands;
};

}  // namespace engine
