#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzzsupport {

// Keeps the console quiet and stops the run on any log line that would not read as one line
// of text: the loaders promise one clear line per problem, whatever the input held.
inline void WatchLog() {
    engine::Log::SetConsoleEnabled(false);
    engine::Log::AddSink([](engine::LogLevel, std::string_view text) {
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 && c != '\t') {
                std::fprintf(stderr, "log line with control byte 0x%02x: %.*s\n", u, static_cast<int>(text.size()),
                             text.data());
                std::abort();
            }
        }
    });
}

}  // namespace fuzzsupport
