/*
 * Catches fatal signals, writes a small text report, and on a later start turns that report into
 * an analytics event. Switching collection on first moves any report left behind into the outbox,
 * then opens the report file, records the loaded modules, formats the header and installs the
 * handlers. The handler itself relies on that prepared state in the shared handler object and
 * leaves the stack trace to CrashStack. The text layout written in OnFatalSignal and FormatHeader
 * must match what PickUpLastReport parses.
 */
#include "sdk/CrashReporter.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "sdk/AnalyticsOutbox.h"
#include "sdk/CrashStack.h"

namespace sdk {

namespace {

constexpr int FATAL_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int SIGNAL_COUNT = sizeof(FATAL_SIGNALS) / sizeof(FATAL_SIGNALS[0]);
constexpr std::size_t HEADER_CAPACITY = 1024;
constexpr const char* TITLE = "Ringfall crash report\n";

// Everything the handler touches: plain memory set up beforehand, so that the handler only
// formats digits and calls write(2).
struct HandlerState {
    // Stays -1 while no report file is open, and the handler then writes nothing.
    int fd = -1;
    // Two buffers, so a new header can be formatted in one while a signal handler may be reading
    // the other.
    char headers[2][HEADER_CAPACITY] = {};
    std::size_t headerLengths[2] = {0, 0};
    std::atomic<int> currentHeader{0};
    std::atomic<bool> collecting{false};
    // The handlers that were in place before Install, in the order of FATAL_SIGNALS, for Uninstall
    // to put back.
    struct sigaction previous[SIGNAL_COUNT] = {};
    bool installed = false;
    alignas(16) char alternateStack[64 * 1024] = {};
};

HandlerState handler;
std::string reporterUserId;
std::string reporterDir;
bool collectionEnabled = false;

void WriteText(int fd, const char* text) { CrashStack::WriteAll(fd, text, std::strlen(text)); }

const char* SignalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "SIGSEGV";
        case SIGABRT: return "SIGABRT";
        case SIGBUS: return "SIGBUS";
        case SIGFPE: return "SIGFPE";
        case SIGILL: return "SIGILL";
        default: return "signal";
    }
}

// Runs inside the signal handler, possibly with the heap or a lock in a broken state, so nothing
// here may allocate, lock or log.
void OnFatalSignal(int sig) {
    const int fd = handler.fd;
    if (fd >= 0 && handler.collecting.load(std::memory_order_relaxed)) {
        // Digits come out lowest first and are copied back in reverse, after the 8 characters of
        // "signal: ". On Linux a segmentation fault gives the line "signal: 11 SIGSEGV".
        char digits[16];
        int n = 0;
        unsigned value = static_cast<unsigned>(sig);
        do {
            digits[n++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value > 0 && n < 15);
        char line[48] = "signal: ";
        std::size_t at = 8;
        while (n > 0) line[at++] = digits[--n];
        line[at++] = ' ';
        CrashStack::WriteAll(fd, TITLE, std::strlen(TITLE));
        CrashStack::WriteAll(fd, line, at);
        WriteText(fd, SignalName(sig));
        CrashStack::WriteAll(fd, "\n", 1);
        const int which = handler.currentHeader.load(std::memory_order_relaxed);
        CrashStack::WriteAll(fd, handler.headers[which], handler.headerLengths[which]);
        WriteText(fd, "backtrace:\n");
        CrashStack::Write(fd);
    }
    // End the process the way the signal would have, so a debugger or the shell sees it.
    signal(sig, SIG_DFL);
    // The signal is blocked while its own handler runs, so this one stays pending and takes its
    // default action once the handler returns.
    raise(sig);
}

// Fills the buffer not in use and switches the index last, so the handler finds a finished header
// whichever one it picks.
void FormatHeader() {
    const int next = 1 - handler.currentHeader.load();
    const int length = std::snprintf(handler.headers[next], HEADER_CAPACITY, "version: %s\nuser_id: %s\n",
                                     engine::Application::version().c_str(), reporterUserId.c_str());
    // snprintf returns the length the full text would have had, so it is capped at what fits: 1500
    // becomes 1023, and an error becomes 0.
    handler.headerLengths[next] = length < 0 ? 0 : std::min<std::size_t>(length, HEADER_CAPACITY - 1);
    handler.currentHeader.store(next);
}

// The file, module table and header must all be ready before the first handler goes in, because
// the handler cannot prepare them itself. If the file cannot be opened, no handler is installed.
void Install() {
    if (handler.installed) return;
    std::error_code ec;
    std::filesystem::create_directories(reporterDir, ec);
    const std::string path = reporterDir + "/" + CrashReporter::FILE_NAME;
    std::string error;
    handler.fd = engine::RegularFile::OpenForWriting(path, false, 0644, error);
    if (handler.fd < 0) {
        engine::Log::Warning("CrashReporter: cannot open " + path + ": " + error + "; crashes are not reported");
        return;
    }
    CrashStack::RecordModules();
    FormatHeader();

    stack_t stack{};
    stack.ss_sp = handler.alternateStack;
    stack.ss_size = sizeof handler.alternateStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = OnFatalSignal;
    sigemptyset(&action.sa_mask);
    // The alternate stack lets a stack overflow be reported too.
    action.sa_flags = SA_ONSTACK;
    for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(FATAL_SIGNALS[i], &action, &handler.previous[i]);
    handler.collecting = true;
    handler.installed = true;
}

// Undoes Install in reverse: reporting stops and the old handlers return before the file is
// closed. Relies on reporterDir still naming the folder Install used.
void Uninstall() {
    if (!handler.installed) return;
    handler.collecting = false;
    for (int i = 0; i < SIGNAL_COUNT; ++i) sigaction(FATAL_SIGNALS[i], &handler.previous[i], nullptr);
    handler.installed = false;
    const int fd = handler.fd;
    // Cleared before the close, so the handler state never names a closed descriptor.
    handler.fd = -1;
    if (fd >= 0) close(fd);
    // This run did not crash: its empty report file goes.
    std::error_code ec;
    const std::string path = reporterDir + "/" + CrashReporter::FILE_NAME;
    if (std::filesystem::exists(path, ec) && std::filesystem::file_size(path, ec) == 0)
        std::filesystem::remove(path, ec);
}

// The newline in the key ties the label to the start of a line, so the same words inside another
// field do not match. A missing field gives an empty string; a last line without a newline is read
// to the end of the text.
std::string FieldOf(const std::string& report, const std::string& label) {
    const std::string key = "\n" + label + ": ";
    const std::size_t at = report.find(key);
    if (at == std::string::npos) return "";
    const std::size_t start = at + key.size();
    return report.substr(start, report.find('\n', start) - start);
}

// Moves a report left by the last run into the outbox. False when something that cannot be
// read sits where the report belongs, so none can be written either.
bool PickUpLastReport() {
    const std::string path = reporterDir + "/" + CrashReporter::FILE_NAME;
    const engine::FileRead file = engine::RegularFile::Read(path, engine::FileKind::CrashReport);
    if (!file) {
        if (file.Missing()) return true;
        engine::Log::Error("CrashReporter: cannot read " + path + ": " + file.Error() + "; crashes are not reported");
        return false;
    }
    const std::string report = file.Text();
    if (report.empty()) return true;
    // The newline in front lets a signal field on the very first line match as well.
    const std::string signalLine = FieldOf("\n" + report, "signal");
    std::int64_t signalNumber = -1;
    std::string signalName;
    if (!signalLine.empty()) {
        // atoll stops at the space: "11 SIGSEGV" gives 11, and the text after the space gives the
        // name. Without a signal line the number stays -1.
        signalNumber = std::atoll(signalLine.c_str());
        const std::size_t space = signalLine.find(' ');
        if (space != std::string::npos) signalName = signalLine.substr(space + 1);
    }
    const std::string version = FieldOf(report, "version");
    const std::string userId = FieldOf(report, "user_id");
    std::string backtrace;
    // The marker is 12 characters long with both newlines, so the backtrace starts at the first
    // frame line.
    if (const std::size_t at = report.find("\nbacktrace:\n"); at != std::string::npos)
        backtrace = report.substr(at + 12);

    AnalyticsOutbox& outbox = AnalyticsOutbox::Shared();
    const std::vector<AnalyticsParameter> parameters = {
        {"signal", signalNumber}, {"signal_name", signalName}, {"version", version},
        {"user_id", userId},      {"backtrace", backtrace},
    };
    // The file is removed only after the outbox has accepted the event, so a failed append does
    // not delete the report here.
    if (!outbox.Append(CrashReporter::EVENT_NAME, parameters, userId, {})) {
        engine::Log::Error("CrashReporter: could not move " + path + " into the outbox; it stays for the next run");
        return true;
    }
    std::error_code ec;
    std::filesystem::remove(path, ec);
    engine::Log::Info("CrashReporter: moved the report of the last run's crash (signal " +
                      std::to_string(signalNumber) + (signalName.empty() ? "" : " " + signalName) +
                      ") into the analytics outbox");
    return true;
}

}  // namespace

void CrashReporter::SetCrashCollectionEnabled(bool enabled) {
    // Repeating the current setting does nothing, except that switching on again after the data
    // folder has changed moves the reporter to the new folder.
    if (enabled == collectionEnabled && (!enabled || reporterDir == engine::Application::persistentDataPath())) return;
    if (!enabled) {
        collectionEnabled = false;
        Uninstall();
        return;
    }
    // Must come before reporterDir changes, since it looks for the empty report file in the old
    // folder.
    Uninstall();
    collectionEnabled = true;
    reporterDir = engine::Application::persistentDataPath();
    // The old report has to be read first, because Install opens the same path for writing.
    if (PickUpLastReport()) Install();
}

// Tells what was asked for, not whether handlers are in place: it stays true when the report file
// could not be opened.
bool CrashReporter::IsCrashCollectionEnabled() { return collectionEnabled; }

void CrashReporter::SetUserId(const std::string& userId) {
    // Newlines would split the report's fields.
    reporterUserId.clear();
    for (char c : userId)
        if (c != '\n' && c != '\r') reporterUserId.push_back(c);
    // Without handlers there is nothing to refresh; Install formats the header with the stored id.
    if (handler.installed) FormatHeader();
}

void CrashReporter::Shutdown() {
    collectionEnabled = false;
    Uninstall();
    reporterUserId.clear();
}

// Before collection is first switched on there is no reporter folder yet, so the current data
// folder is used.
std::string CrashReporter::ReportPath() {
    return (reporterDir.empty() ? engine::Application::persistentDataPath() : reporterDir) + "/" + FILE_NAME;
}

}  // namespace sdk
