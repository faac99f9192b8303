/*
 * Checks the text that Log writes to its sinks, to the console and to a log file. LogCapture
 * collects lines in memory, while the tests read the files back from the temporary folder. Covered
 * are the escaping of control characters, a log path that cannot be written, and rotation by size
 * with one earlier file kept. File names carry the process id, so test processes running at once
 * stay apart.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/Log.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

TEST(LogTest, ControlCharactersAreEscapedSoNoTextCanSplitOrForgeALine) {
    struct Case {
        std::string text;
        std::string written;
    };
    // The last case passes its length, 8, because a string built from the literal alone would stop
    // at the zero byte. Bytes of UTF-8 letters and the backslash go through unchanged.
    const Case CASES[] = {
        {"plain text, ünïcode and a \\ stay", "plain text, ünïcode and a \\ stay"},
        {"unknown field 'a\n[E] forged'", "unknown field 'a\\n[E] forged'"},
        {"cr\rtab\t", "cr\\rtab\\t"},
        {"\x1b[2Jcleared", "\\x1b[2Jcleared"},
        {std::string("nul\0del\x7f", 8), "nul\\x00del\\x7f"},
    };
    for (const Case& c : CASES) EXPECT_EQ(Log::Escaped(c.text), c.written);

    // Every sink and the log file get the escaped line.
    const fs::path file = fs::path(::testing::TempDir()) / ("ringfall-log-test-" + std::to_string(::getpid()) + ".log");
    fs::remove(file);
    LogCapture capture;
    Log::SetLogFile(file.string());
    Log::Error("Locales.json: code 'x\ny'");
    Log::SetLogFile("");
    EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"Locales.json: code 'x\\ny'"});
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string written = text.str();
    // The start of the line is a time stamp that differs on each run, so only the end is compared.
    EXPECT_TRUE(written.ends_with(" [E] Locales.json: code 'x\\ny'\n")) << written;
    // A single line break in the file shows that the one inside the message was escaped.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
    fs::remove(file);
}

TEST(LogTest, ALogFileThatIsNotARegularFileLeavesTheConsoleAndSaysSo) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("ringfall-log-folder-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The capture has to exist before the path is set, because the failure is logged during that
    // call.
    LogCapture capture;
    Log::SetLogFile(folder.string());
    Log::Info("still logged");
    EXPECT_EQ(capture.Texts(LogLevel::Error),
              std::vector<std::string>{"Log: cannot write " + folder.string() +
                                       ": Is a directory; lines go to the console only"});
    EXPECT_TRUE(capture.Contains("still logged"));
    Log::SetLogFile("");
    fs::remove_all(folder);
}

// A file that cannot be opened reads as empty text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogTest, TheFileStampsEachLineAndKeepsOnePreviousFileWhileTheConsoleKeepsItsForm) {
    const fs::path file =
        fs::path(::testing::TempDir()) / ("ringfall-log-rotation-" + std::to_string(::getpid()) + ".log");
    const fs::path previous = file.string() + ".1";
    const fs::path older = file.string() + ".2";
    fs::remove(file);
    fs::remove(previous);
    // A previous file from an earlier run is replaced, never added to.
    std::ofstream(previous) << "from an earlier run\n";

    testing::internal::CaptureStdout();
    Log::SetConsoleToStdout(true);
    // A stamped line takes 36 or 37 bytes, so 30 lines come to 1100. At 400 bytes a file that
    // needs at least three files, hence two changes of file, enough to show that the oldest is
    // dropped and no ".2" appears.
    constexpr std::uint64_t LIMIT = 400;
    Log::SetLogFile(file.string(), LIMIT);
    for (int i = 0; i < 30; ++i) Log::Info("line " + std::to_string(i));
    Log::SetLogFile("");
    Log::SetConsoleToStdout(false);
    const std::string console = testing::internal::GetCapturedStdout();

    std::string expectedConsole;
    for (int i = 0; i < 30; ++i) expectedConsole += "[I] line " + std::to_string(i) + "\n";
    // The console gets the level and the text without a time stamp, and all 30 lines whatever the
    // file drops.
    EXPECT_EQ(console, expectedConsole);

    // The newest lines, in order and whole, across the previous file and the current one.
    const std::string kept = ReadAll(previous) + ReadAll(file);
    EXPECT_LE(fs::file_size(file), LIMIT);
    EXPECT_LE(fs::file_size(previous), LIMIT);
    EXPECT_FALSE(fs::exists(older));
    std::istringstream lines(kept);
    const std::regex stamped(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z \[I\] line (\d+))");
    int expected = -1;
    for (std::string line; std::getline(lines, line);) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(line, match, stamped)) << line;
        const int number = std::stoi(match[1]);
        if (expected >= 0) {
            EXPECT_EQ(number, expected);
        }
        expected = number + 1;
    }
    EXPECT_EQ(expected, 30);

    // A file already at its size is set aside when the log opens it again.
    Log::SetLogFile(file.string(), ReadAll(file).size());
    Log::Info("after a restart");
    Log::SetLogFile("");
    const std::string restarted = ReadAll(file);
    EXPECT_TRUE(restarted.ends_with(" [I] after a restart\n")) << restarted;
    // One line break means the new line went into a fresh file and was not added to the old lines.
    EXPECT_EQ(std::count(restarted.begin(), restarted.end(), '\n'), 1) << restarted;
    fs::remove(file);
    fs::remove(previous);
}

}  // namespace
