/*
 * Plays the real game binary with its autoplay bot and judges each run by its exit status and the
 * text it prints. Autoplay wipes and rebuilds a data folder, runs the command to its end and
 * deletes the folder before returning, so runs share no saved state. The tests cover a series of
 * wins, a repeated death on a rewritten level database, and refused counts.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;

// The scene the bot plays in these runs: the real start-up into the Game scene and its flow.
constexpr const char* AUTOPLAY_SCENE_ARGS = "";

using AutoplayRun = testsupport::GameRun;

// The real binary, headless on the 1/60 s clock, offline, with fresh saved state.
AutoplayRun Autoplay(const std::string& args) {
    const fs::path dataDir = fs::temp_directory_path() / ("ringfall-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    const std::string cmd =
        std::string(RINGFALL_BINARY) + " --headless --seed 3 --data-dir " + dataDir.string() + " " + args + " 2>&1";
    AutoplayRun run = testsupport::RunCommand(cmd);
    fs::remove_all(dataDir);
    return run;
}

TEST(AutoplayRunTest, TheBotWinsTheFirstTwentyShippedLevelsInOrder) {
    const AutoplayRun run = Autoplay(std::string("--autoplay 20 ") + AUTOPLAY_SCENE_ARGS);
    ASSERT_EQ(run.status, 0) << run.out;
    // '.' does not match a line break, so a match stays within one log line; group 1 is the level
    // number and group 2 the outcome.
    const std::regex levelLine(R"(autoplay: level (\d+) (won|died|stalled) .*rss [0-9.]+ MB)");
    int expected = 1;
    for (std::sregex_iterator it(run.out.begin(), run.out.end(), levelLine), end; it != end; ++it) {
        EXPECT_EQ((*it)[2], "won") << (*it)[0];
        EXPECT_EQ(std::stoi((*it)[1]), expected) << (*it)[0];
        ++expected;
    }
    // The counter starts at 1 and rises once per matched line, so 21 means exactly twenty lines.
    EXPECT_EQ(expected, 21) << run.out;
    EXPECT_NE(run.out.find("autoplay: 20 levels: 20 wins, 0 deaths, 0 stalls"), std::string::npos) << run.out;
}

TEST(AutoplayRunTest, ADeathSkipsTheReviveOfferAndReplaysTheLevel) {
    // Level 1 ends on a ring that is all obstacle: no press gets past it without the combo.
    const fs::path assets = fs::temp_directory_path() / ("ringfall-autoplay-assets-" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::copy(RINGFALL_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path levelFile = assets / "Resources/LevelDatabase.json";
    nlohmann::json database = nlohmann::json::parse(std::ifstream(levelFile));
    std::vector<std::string> rings(6, "000000000000");
    rings[0] = "111111111111";
    // Replaces just the level list, with a single level; the rest of the copied database stays.
    database["levels"] = nlohmann::json::array({{{"levelPlatformTypeID", 2}, {"levelPlatformsData", rings}}});
    std::ofstream(levelFile) << database.dump();

    const AutoplayRun run = Autoplay("--autoplay 2 --assets " + assets.string() + " " + AUTOPLAY_SCENE_ARGS);
    // Removed before the assertions because a failing ASSERT_EQ returns from the test at once.
    fs::remove_all(assets);
    ASSERT_EQ(run.status, 0) << run.out;
    const std::regex death(R"(autoplay: level 1 died on ring 0 after)");
    // Both plays must die on level 1: the second one replays it instead of moving on.
    EXPECT_EQ(std::distance(std::sregex_iterator(run.out.begin(), run.out.end(), death), std::sregex_iterator()), 2)
        << run.out;
    EXPECT_NE(run.out.find("autoplay: 2 levels: 0 wins, 2 deaths, 0 stalls"), std::string::npos) << run.out;
}

TEST(AutoplayRunTest, RefusesACountThatIsNotAPositiveNumber) {
    for (const char* count : {"0", "-3", "ten"}) {
        const AutoplayRun run = Autoplay(std::string("--autoplay ") + count);
        // A refused count exits with 2, while a run that ends in deaths still exits with 0.
        EXPECT_EQ(run.status, 2) << count;
        EXPECT_NE(run.out.find("--autoplay takes a number of levels from 1"), std::string::npos) << run.out;
    }
}

}  // namespace
