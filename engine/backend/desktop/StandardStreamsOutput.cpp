/*
 * Writes log lines to the standard stream that Console picks.
 */
#include "engine/backend/desktop/StandardStreamsOutput.h"

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<LogOutput> LogOutput::Console(bool toStdout) {
    return std::make_unique<StandardStreamsOutput>(toStdout ? stdout : stderr);
}

void StandardStreamsOutput::Write(LogLevel level, std::string_view text) {
    // A string_view need not end in a zero, so its length is passed as the precision.
    std::fprintf(stream, "[%c] %.*s\n", Log::LevelLetter(level), static_cast<int>(text.size()), text.data());
    std::fflush(stream);
}

}  // namespace engine
