/*
 * Sends each log line through one path: control characters are escaped, the console and the file
 * are written under a mutex, and then the registered sinks are called without it. All settings
 * live in a single shared state guarded by that mutex. LogCapture is built on top as a sink that
 * collects lines for as long as it exists.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <mutex>

#include "engine/core/LogFile.h"

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;  // worker threads (web requests) may log too
    std::unique_ptr<LogOutput> console = LogOutput::Console(false);
    bool consoleEnabled = true;
    LogFile file;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so logging from another file's static initialiser works, and C++ makes that
// first call thread-safe.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

// Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable. Escape, byte 0x1b, becomes
// the four characters \x1b: the high half 1 gives '1', the low half 11 gives 'b'.
std::string Log::Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, a UTF-8 byte would be negative and count as a control character
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            out.push_back(c);
            continue;
        }
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: {
                static const char* HEX = "0123456789abcdef";
                out += "\\x";
                out.push_back(HEX[byte >> 4]);
                out.push_back(HEX[byte & 15]);
            }
        }
    }
    return out;
}

char Log::LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    // Reached only by a value outside the enumerators.
    return '?';
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view raw) {
    // Escaped here, so that no text from a file or the command line can end a line early
    // or forge one, nor reach a terminal as an escape sequence.
    const bool clean =
        std::none_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
    // Most of the work is saved for text with nothing to escape: no copy is made, and the view
    // below refers to the caller's text. Sinks get that view too, so one that keeps the text has
    // to copy it.
    const std::string escaped = clean ? std::string() : Escaped(raw);
    const std::string_view text = clean ? raw : std::string_view(escaped);
    LogState& s = State();
    // Sinks are called from this copy, so one removed after it was taken still gets this line.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.consoleEnabled) s.console->Write(level, text);
        s.file.Write(level, text);
        if (s.sinks.empty()) return;
        sinks.reserve(s.sinks.size());
        for (auto& [id, sink] : s.sinks) sinks.push_back(sink);
    }
    // Outside the lock, so a sink may log or remove itself.
    for (auto& sink : sinks) sink(level, text);
}

void Log::SetConsoleToStdout(bool toStdout) {
    std::lock_guard lock(State().mutex);
    State().console = LogOutput::Console(toStdout);
}

// Affects the console alone; the file and the sinks go on receiving lines.
void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

// The old file is closed in any case, so an empty path simply ends logging to a file.
void Log::SetLogFile(const std::string& path, std::uint64_t maxBytes) {
    LogState& s = State();
    std::string error;
    {
        std::lock_guard lock(s.mutex);
        s.file.Close();
        if (path.empty() || s.file.Open(path, maxBytes, error)) return;
    }
    // Outside the lock's scope, because Error takes the same mutex, which is not recursive.
    Error("Log: cannot write " + path + ": " + error + "; lines go to the console only");
}

int Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up and are not reused, so an outdated id cannot remove someone else's sink.
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

LogCapture::LogCapture(bool silenceConsole) {
    // The sink holds this object's address, so the capture has to stay in place until its
    // destructor removes it.
    sinkId = Log::AddSink([this](LogLevel level, std::string_view text) {
        lines.push_back({level, std::string(text)});
    });
    if (silenceConsole) {
        silenced = true;
        Log::SetConsoleEnabled(false);
    }
}

LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId);
    if (silenced) Log::SetConsoleEnabled(true);
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (line.level == level) out.push_back(line.text);
    return out;
}

// Compares whole lines in their escaped form: a logged tab has to be looked up as a backslash and
// a 't'.
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines)
        if (line.text == text) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : lines)
        if (line.level == level) ++n;
    return n;
}

}  // namespace engine
