#pragma once

#include <cstdio>

#include "engine/core/LogOutput.h"

namespace engine {

// The desktop console: "[I] text", "[W] text" or "[E] text" on standard error (or standard
// output), flushed at each line. Scripts and tests compare this form exactly.
class StandardStreamsOutput : public LogOutput {
public:
    explicit StandardStreamsOutput(std::FILE* stream) : stream(stream) {}
    void Write(LogLevel level, std::string_view text) override;

private:
    std::FILE* stream;
};

}  // namespace engine
