#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogFile.h"
#include "engine/core/LogOutput.h"

namespace engine {

// The engine's log: plain lines at three levels. Every line goes to the platform's console
// (LogOutput::Console: "[I] text" on stderr on the desktop), the log file and each sink. Control
// characters in the text are written escaped ("\n", "\x1b"), so one event is one line.
// The console gets exactly "[I] text" (scripts and tests compare it); the log file gets
// each line with its time stamp in front.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // The console sink: stderr by default, stdout for the scripted runner.
    static void SetConsoleToStdout(bool toStdout);
    static void SetConsoleEnabled(bool enabled);
    // Also append every line, time-stamped, to a file (empty path: stop), which is set aside
    // as <file>.1 when it reaches `maxBytes` (LogFile).
    static void SetLogFile(const std::string& path, std::uint64_t maxBytes = LogFile::DEFAULT_MAX_BYTES);

    // Extra sinks, e.g. a capture in tests. Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static char LevelLetter(LogLevel level);
    // `text` with its control characters written as \n, \r, \t or \xNN.
    static std::string Escaped(std::string_view text);
};

// Collects every log line while it lives; tests compare the text exactly.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    std::vector<Line> lines;
    int sinkId = 0;
    bool silenced = false;
};

}  // namespace engine
