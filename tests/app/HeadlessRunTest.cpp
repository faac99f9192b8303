/*
 * Starts the real game binary as a child process and judges it only by its exit status and printed
 * output. Script and device cases go through the testsupport runner, which returns status, text
 * and parsed dumps, while the help case reads a pipe itself. Preferences pass from one run to the
 * next through a shared data folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

// Runs the real game binary headless with a script and collects what it prints.
testsupport::GameRun RunGame(const std::string& script) {
    // The process id keeps parallel test processes apart, yet every call within one process gets
    // the same folder, so a later run finds what an earlier one saved.
    const auto dir = std::filesystem::temp_directory_path() / ("ringfall-run-" + std::to_string(::getpid()));
    return testsupport::RunGame(script, dir / "data");
}

}  // namespace

TEST(HeadlessRunTest, ScriptWritesPreferencesThatSurviveTheNextRun) {
    testsupport::GameRun first =
        RunGame("frames 2\npref-int lastLevel 7\npref-str selectedLocaleCode fr\ndump scene\nquit\n");
    ASSERT_EQ(first.status, 0) << first.out;
    const auto& lines = first.dumps;
    // Must stop the test here, because lines[0] below would index an empty list.
    ASSERT_EQ(lines.size(), 1u) << first.out;
    EXPECT_EQ(lines[0]["scenes"][0], "Init");
    EXPECT_TRUE(lines[0]["objects"].is_array());

    // This script sets nothing, so 7 and "fr" can only come from the data folder.
    testsupport::GameRun second = RunGame("dump prefs\n");
    ASSERT_EQ(second.status, 0) << second.out;
    const auto& prefs = second.dumps;
    ASSERT_EQ(prefs.size(), 1u) << second.out;
    EXPECT_EQ(prefs[0]["prefs"]["lastLevel"], 7);
    EXPECT_EQ(prefs[0]["prefs"]["selectedLocaleCode"], "fr");
}

TEST(HeadlessRunTest, MalformedScriptExitsWithStatusTwoNamingTheLine) {
    testsupport::GameRun r = RunGame("frames 1\nfly away\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("[E] script line 2: unknown command 'fly'"), std::string::npos) << r.out;
}

TEST(HeadlessRunTest, HelpListsTheOptions) {
    FILE* pipe = popen((std::string(RINGFALL_BINARY) + " --help").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    // pclose returns a wait status, which is zero only after a normal exit with code 0.
    EXPECT_EQ(pclose(pipe), 0);
    for (const char* option : {"--headless", "--script", "--data-dir", "--dt", "--seed"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
}

TEST(HeadlessRunTest, DeviceProfilesSetTheScreenAndBadOnesStopTheStart) {
    const auto dir = std::filesystem::temp_directory_path() / ("ringfall-device-" + std::to_string(::getpid()));
    const struct {
        const char* args;
        int status;
        const char* line;
    } cases[] = {
        {"--device phone", 0, "[I] Device: 1080 x 2400 phone, 420 dpi, camera cutout in the status bar, gesture bar"},
        {"--device tablet", 0, "[I] Device: 1600 x 2560 tablet, 320 dpi, status bar, gesture bar"},
        {"--device nokia", 2, "--device takes one of phone, low-end, tablet"},
        {"--device phone --size 600x900", 2, "--device sets the screen's size and safe area"},
        {"--device low-end --safe-area 0,0,100,100", 2, "--device sets the screen's size and safe area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const testsupport::GameRun run = testsupport::RunGame("frames 1\nquit\n", dir / "data", c.args);
        EXPECT_EQ(run.status, c.status) << run.out;
        // A malformed script also exits with 2, so the text is what proves the device option
        // caused the stop.
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
    std::filesystem::remove_all(dir);
}
