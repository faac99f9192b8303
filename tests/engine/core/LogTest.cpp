#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    EXPECT_NE(written.find("[E] Locales.json: code 'x\\ny'\n"), std::string::npos) << written;
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
    fs::remove(file);
}

TEST(LogTest, ALogFileThatIsNotARegularFileLeavesTheConsoleAndSaysSo) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("ringfall-log-folder-" + std::to_string(::getpid()));
    fs::create_directories(folder);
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

}  // namespace
