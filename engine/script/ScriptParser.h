#pragma once

#include <string>
#include <string_view>

#include "engine/script/Script.h"

namespace engine {

// Reads the scripted-play grammar (docs/scripting.md). On the first bad line it stops and
// says which line and why; nothing of a bad script is run.
class ScriptParser {
public:
    struct Result {
        bool ok = false;
        Script script;
        int errorLine = 0;
        std::string error;  // "script line 3: unknown command 'jump'"
    };

    static Result Parse(std::string_view text);
    // One command as a script line that Parse reads back as the same command (numbers keep
    // every bit a float or double has), so generated input can be replayed exactly.
    static std::string Format(const ScriptCommand& command);
};

}  // namespace engine
