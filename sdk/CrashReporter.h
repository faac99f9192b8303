#pragma once

#include <string>

namespace sdk {

// Writes a report when the game dies of a fatal signal (segmentation fault, abort, bus error,
// floating-point error, illegal instruction): the signal, the version, the user id and a
// backtrace, into crash-report.txt in the data folder. The handler only writes to a file
// opened beforehand from text formatted beforehand. The next time collection is switched
// on, the report moves into the analytics outbox as a "crash_report" event, with one line.
class CrashReporter {
public:
    // On: picks up the last run's report, then installs the handlers. Off: removes them.
    static void SetCrashCollectionEnabled(bool enabled);
    static bool IsCrashCollectionEnabled();
    static void SetUserId(const std::string& userId);

    // Removes the handlers and the empty report file of this run (normal shutdown, tests).
    static void Shutdown();

    static std::string ReportPath();
    static constexpr const char* FILE_NAME = "crash-report.txt";
    static constexpr const char* EVENT_NAME = "crash_report";
};

}  // namespace sdk
