#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// What reading a whole file gives: its bytes, or the reason there are none, worded to follow
// the file's name in a log line ("not found", "a FIFO, not a regular file", ...).
class FileRead {
public:
    static FileRead Of(std::vector<std::uint8_t> bytes) {
        FileRead read;
        read.content = std::move(bytes);
        read.ok = true;
        return read;
    }
    static FileRead Refused(std::string reason, bool missing = false) {
        FileRead read;
        read.reason = std::move(reason);
        read.missing = missing;
        return read;
    }

    explicit operator bool() const { return ok; }
    const std::vector<std::uint8_t>& Bytes() const { return content; }
    std::string Text() const { return std::string(content.begin(), content.end()); }
    const std::string& Error() const { return reason; }
    // Nothing at the path: files the game may do without stay quiet about it.
    bool Missing() const { return missing; }

private:
    std::vector<std::uint8_t> content;
    std::string reason;
    bool ok = false;
    bool missing = false;
};

}  // namespace engine
