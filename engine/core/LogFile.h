#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/LogOutput.h"

namespace engine {

// The log kept in the data folder: each line stamped with the time (UTC, to the millisecond),
// "2026-12-25T13:55:01.123Z [I] text", and the file kept small: when a line would take it
// past its size, it becomes <file>.1 (replacing the one before) and a new file starts.
class LogFile : public LogOutput {
public:
    static constexpr std::uint64_t DEFAULT_MAX_BYTES = 1024 * 1024;

    LogFile() = default;
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Appends to `path` (made when absent); false with `error` set when it is not a regular
    // file or cannot be written. A file already at its size is set aside first.
    bool Open(const std::string& path, std::uint64_t maxBytes, std::string& error);
    void Close();
    bool IsOpen() const { return fd >= 0; }

    void Write(LogLevel level, std::string_view text) override;

    static std::string TimeStamp();
    static std::string PreviousPath(const std::string& path) { return path + ".1"; }

private:
    bool Reopen(std::string& error);
    void SetAside();

    int fd = -1;
    std::string path;
    std::uint64_t maxBytes = DEFAULT_MAX_BYTES;
    std::uint64_t bytes = 0;
};

}  // namespace engine
