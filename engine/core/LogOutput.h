#pragma once

#include <memory>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Where the log's lines go. Each platform has its console: the standard streams on the
// desktop ("[I] text"; engine/backend/desktop/StandardStreamsOutput), logcat on Android
// (__android_log_write with the level as priority; docs/android.md). The log file in the
// data folder (LogFile) is one too.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    // One event, its control characters already escaped; called under the log's lock.
    virtual void Write(LogLevel level, std::string_view text) = 0;

    // This platform's console; `toStdout` asks the desktop for standard output instead of
    // standard error (the scripted runner's dumps and lines share one stream).
    static std::unique_ptr<LogOutput> Console(bool toStdout);
};

}  // namespace engine
