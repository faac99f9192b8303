#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/script/ScriptParser.h"
#include "fuzz/FuzzLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::WatchLog();
    return 0;
}

// Parses the bytes as a script; a rejected script must name its line in one readable line
// and keep nothing, an accepted one has no more commands than lines.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ScriptParser::Result r = engine::ScriptParser::Parse(text);
    std::size_t lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    if (r.ok) {
        if (!r.error.empty() || r.script.commands.size() > lines) std::abort();
        for (const engine::ScriptCommand& c : r.script.commands)
            if (c.line < 1 || static_cast<std::size_t>(c.line) > lines) std::abort();
        return 0;
    }
    if (!r.script.commands.empty() || r.errorLine < 1 || static_cast<std::size_t>(r.errorLine) > lines) std::abort();
    const std::string prefix = "script line " + std::to_string(r.errorLine) + ": ";
    if (r.error.rfind(prefix, 0) != 0) std::abort();
    for (const char c : r.error) {
        const auto u = static_cast<unsigned char>(c);
        // The command word is shown escaped; only argument-free messages follow the prefix.
        if (u < 0x20 || u >= 0x7f) std::abort();
    }
    return 0;
}
