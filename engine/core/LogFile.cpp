/*
 * Keeps one open descriptor and its own running byte count, so checking the size costs no system
 * call per line. Open and Write start a fresh file the same way: SetAside closes and renames, then
 * Reopen opens the same path and takes the count from the file itself. While the descriptor is -1,
 * Write drops its lines.
 */
#include "engine/core/LogFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"

namespace engine {

LogFile::~LogFile() { Close(); }

bool LogFile::Open(const std::string& filePath, std::uint64_t limit, std::string& error) {
    Close();
    path = filePath;
    maxBytes = limit;
    if (!Reopen(error)) return false;
    // Append mode keeps what an earlier run wrote, so a file can be full already when opened.
    if (bytes >= maxBytes) {
        SetAside();
        return Reopen(error);
    }
    return true;
}

void LogFile::Close() {
    if (fd >= 0) close(fd);
    fd = -1;
}

bool LogFile::Reopen(std::string& error) {
    Close();
    fd = RegularFile::OpenForWriting(path, true, 0644, error);
    if (fd < 0) return false;
    struct stat info {};
    bytes = fstat(fd, &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return true;
}

void LogFile::SetAside() {
    Close();
    std::rename(path.c_str(), PreviousPath(path).c_str());
}

void LogFile::Write(LogLevel level, std::string_view text) {
    if (fd < 0) return;
    std::string line = TimeStamp();
    line += " [";
    line.push_back(Log::LevelLetter(level));
    line += "] ";
    line += text;
    line.push_back('\n');
    // A line may fill the file exactly: with a limit of 100 and 90 bytes written, 10 more fit and
    // 11 start a new file. An empty file takes a line of any length, since setting it aside would
    // gain no room.
    if (bytes > 0 && bytes + line.size() > maxBytes) {
        SetAside();
        std::string error;
        if (!Reopen(error)) return;
    }
    // One write per line: lines of two threads never interleave inside the file.
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = write(fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Counts only the bytes that reached the file, even when a failed write cut the line short.
    bytes += done;
}

std::string LogFile::TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return stamp;
}

}  // namespace engine
