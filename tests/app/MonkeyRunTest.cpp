/*
 * Starts the game binary as a separate headless process with --monkey and judges it from outside,
 * by exit status, printed text and the files it leaves. The monkey runs get an emptied data folder
 * from Folder and are started by Monkey; SummaryOf then cuts the comparable part out of the
 * printed text. Two tests expect clean runs, the second comparing two runs of one seed. The last
 * one damages the store first, expects the run to stop, and plays the replay it wrote as a script.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// The process id separates test programs running at the same time, and the name separates parallel
// runs inside one program, so those must not share a name.
fs::path Folder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("ringfall-monkey-" + std::to_string(::getpid())) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    return dir;
}

testsupport::GameRun Monkey(const fs::path& dir, const std::string& args) {
    return testsupport::RunCommand(std::string(RINGFALL_BINARY) + " --headless --data-dir " + dir.string() + " " +
                                   args + " 2>&1");
}

// The summary without its last part, the wall-clock time the run took.
std::string SummaryOf(const std::string& out) {
    const size_t start = out.find("monkey: ");
    if (start == std::string::npos) return "";
    // With no newline after the start, npos minus start still exceeds what is left, and substr
    // takes the rest of the text.
    const std::string line = out.substr(start, out.find('\n', start) - start);
    return line.substr(0, line.rfind(" in "));
}

TEST(MonkeyRunTest, ShortRunsOfSeveralSeedsKeepEveryInvariant) {
    const unsigned seeds[] = {1, 2, 3};
    testsupport::ForEachInParallel(std::size(seeds), [&](size_t i) {
        const unsigned seed = seeds[i];
        const fs::path dir = Folder("seed" + std::to_string(seed));
        const testsupport::GameRun run = Monkey(dir, "--monkey 1500 --seed " + std::to_string(seed));
        EXPECT_EQ(run.status, 0) << run.out;
        const std::string summary = SummaryOf(run.out);
        EXPECT_EQ(summary.rfind("monkey: 1500 events, ", 0), 0u) << run.out;
        // The closing comma keeps seed 1 from matching a longer number such as 11.
        EXPECT_NE(summary.find(", seed " + std::to_string(seed) + ","), std::string::npos) << summary;
        EXPECT_EQ(run.out.find("[E]"), std::string::npos) << run.out;
        EXPECT_FALSE(fs::exists(dir / "monkey-replay.txt")) << "a replay only for a failure";
    });
}

TEST(MonkeyRunTest, ASeedPlaysTheSameEventsEveryTime) {
    std::string summaries[2];
    testsupport::ForEachInParallel(2, [&](size_t i) {
        const testsupport::GameRun run = Monkey(Folder("again" + std::to_string(i)), "--monkey 400 --seed 11");
        EXPECT_EQ(run.status, 0) << run.out;
        // Each parallel call writes its own element, so no lock is needed.
        summaries[i] = SummaryOf(run.out);
    });
    // Two runs without a summary would both give "" and compare equal, so emptiness is ruled out
    // first.
    EXPECT_FALSE(summaries[0].empty());
    EXPECT_EQ(summaries[0], summaries[1]);
}

TEST(MonkeyRunTest, TheFirstBrokenInvariantEndsTheRunWithOneLineAndAReplay) {
    // A store damaged by hand: the level index points far past the last level.
    const fs::path dir = Folder("broken");
    // This run stores 500 in the same folder the monkey run then opens; calling Folder("broken")
    // again in between would erase it.
    ASSERT_EQ(testsupport::RunGame("pref-int lastLevel 500\nquit\n", dir).status, 0);
    const fs::path replay = dir / "replay.txt";
    const testsupport::GameRun run = Monkey(dir, "--monkey 50 --seed 4 --monkey-replay " + replay.string());
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("monkey: invariant 'the stored level index lies inside the level database' broken at "
                           "event 0 (seed 4): lastLevel is 500 with 120 levels; replay: " +
                           replay.string()),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("events, "), std::string::npos) << "no summary after a failure";

    std::stringstream text;
    text << std::ifstream(replay).rdbuf();
    EXPECT_EQ(text.str().rfind("# Ringfall monkey replay: invariant 'the stored level index", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("--seed 4 --data-dir EMPTY_FOLDER --script " + replay.string()), std::string::npos);
    // It runs as a script.
    const fs::path again = Folder("replayed");
    // The replay gets the same seed 4 but a new folder, as the EMPTY_FOLDER in its header asks.
    const testsupport::GameRun replayed =
        testsupport::RunCommand(std::string(RINGFALL_BINARY) + " --headless --seed 4 --data-dir " + again.string() +
                                " --script " + replay.string() + " 2>&1");
    EXPECT_EQ(replayed.status, 0) << replayed.out;
    EXPECT_NE(replayed.out.find("{\"prefs\":"), std::string::npos) << replayed.out;
}

}  // namespace
