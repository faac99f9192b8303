/*
 * Drives the game through scripted runs and judges it from outside, by exit status, log text and
 * the JSON it dumps. The tests share one edited copy of the assets, which the first set-up builds
 * and the suite's tear-down deletes. Each test passes its own folder name to Run, so saved
 * progress never passes from one test to another, while two runs under the same name continue the
 * same player.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The real game from the splash on, over a copy of the assets whose first level is 12 free
// rings: a script wins it, doubles the reward and goes on; a second run reads the saved state.
class GameFlowRunTest : public ::testing::Test {
protected:
    // Once per process, in a test's own set-up: a failed suite set-up would read as a skip.
    void SetUp() override {
        // The static root doubles as the "already built" mark. It is assigned last, so a set-up
        // that throws half-way leaves it empty and the next test builds the copy again from
        // scratch.
        if (!root.empty()) return;
        const fs::path made = fs::temp_directory_path() / ("ringfall-flow-" + std::to_string(::getpid()));
        fs::remove_all(made);
        fs::create_directories(made);
        fs::copy(RINGFALL_ASSETS_DIR, made / "assets", fs::copy_options::recursive);
        // The shipped file must be fully parsed before the write below, which truncates this same
        // path; the platform types and colour presets are carried over from it.
        Json shipped = Json::parse(std::ifstream(made / "assets/Resources/LevelDatabase.json"));
        Json levels = Json::array();
        levels.push_back(
            {{"levelPlatformTypeID", 1}, {"levelPlatformsData", std::vector<std::string>(12, "0000000000")}});
        // Twelve rings with all ten parts set to 1, so a hold on this level loses at once; the
        // retry test relies on that.
        levels.push_back(
            {{"levelPlatformTypeID", 1}, {"levelPlatformsData", std::vector<std::string>(12, "1111111111")}});
        Json test = {{"levelPlatformTypes", shipped["levelPlatformTypes"]},
                     {"levelColorPresets", shipped["levelColorPresets"]},
                     {"levels", levels}};
        std::ofstream(made / "assets/Resources/LevelDatabase.json") << test.dump();
        root = made;
    }
    static void TearDownTestSuite() {
        // With an error code, a folder that cannot be deleted does not throw out of the tear-down.
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    static testsupport::GameRun Run(const std::string& script, const std::string& name, const std::string& args = "") {
        return testsupport::RunGame(script, root / name,
                                    "--assets " + (root / "assets").string() + " --seed 9 " + args);
    }
    // The last dump holding prefs wins. Without one the result is null, and reading a number from
    // it throws, which fails the test.
    static Json PrefsOf(const testsupport::GameRun& run) {
        Json prefs;
        for (const Json& dump : run.dumps)
            if (dump.contains("prefs")) prefs = dump["prefs"];
        return prefs;
    }

    static inline fs::path root;
    // From the splash to the first level's win panel: the privacy panel closed, tap to play
    // and one hold through the 12 free rings.
    static inline const std::string WIN_FIRST_LEVEL = R"(wait 7
click ConsentCloseButton
wait 0.3
click TapToPlayButton
press
wait 1.5
release
wait 0.5
)";
};

TEST_F(GameFlowRunTest, AWonLevelWithADoubledRewardIsReadBackAfterARestart) {
    const std::string play = WIN_FIRST_LEVEL + R"(click DoubleCoinsButton
wait 5.5
click NextButton
wait 1.5
quit
)";
    const testsupport::GameRun first = Run(play, "won");
    ASSERT_EQ(first.status, 0) << first.out;
    EXPECT_NE(first.out.find("level no : 1"), std::string::npos);
    EXPECT_NE(first.out.find("Adverts: sample rewarded video closed, reward earned"), std::string::npos) << first.out;
    EXPECT_NE(first.out.find("level no : 2"), std::string::npos) << "next plays the next level";

    // A new process on the same folder, so these values can only have come from what the first run
    // stored.
    const testsupport::GameRun second = Run("wait 7\ndump prefs\nquit\n", "won");
    ASSERT_EQ(second.status, 0) << second.out;
    const Json prefs = PrefsOf(second);
    EXPECT_EQ(prefs["lastLevel"], 1);
    EXPECT_EQ(prefs["playerScore"], 12);
    EXPECT_EQ(prefs["ShowWinAds"], 1);
    EXPECT_EQ(prefs["PrivacyAccepted"], 1);
    const int coins = prefs["SaveCoin"].get<int>();
    // Twice the plain reward of 50 to 99 that the next test expects: 73 becomes 146. Banking both
    // amounts would give 219, above the upper bound.
    EXPECT_GE(coins, 100);
    EXPECT_LE(coins, 198);
    EXPECT_EQ(coins % 2, 0) << "the doubled reward, banked once";
    EXPECT_NE(second.out.find("level no : 2"), std::string::npos);
}

TEST_F(GameFlowRunTest, NeverEarnedAdvertsLeaveTheRewardAsItWas) {
    const std::string play = WIN_FIRST_LEVEL + R"(click DoubleCoinsButton
wait 5.5
click NextButton
wait 1
dump prefs
quit
)";
    const testsupport::GameRun run = Run(play, "never", "--ads never");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("reward not earned"), std::string::npos);
    const int coins = PrefsOf(run)["SaveCoin"].get<int>();
    EXPECT_GE(coins, 50);
    EXPECT_LE(coins, 99);
}

TEST_F(GameFlowRunTest, EveryRunSendsTheGameDataEventOnce) {
    // Level 1 won, level 2 (all dark) lost and retried: three loads of the Game scene.
    const std::string play = WIN_FIRST_LEVEL + R"(click NextButton
wait 1.5
click TapToPlayButton
press
wait 0.5
release
wait 6.5
click RetryButton
wait 1.5
quit
)";
    const testsupport::GameRun run = Run(play, "analytics");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out.find("[E]"), std::string::npos) << run.out;
    // This run reuses the folder to print the events the first one stored, one JSON object each.
    const testsupport::GameRun outbox = Run("quit\n", "analytics", "--analytics");
    ASSERT_EQ(outbox.status, 0) << outbox.out;
    std::vector<int> levels;
    for (const Json& event : outbox.dumps) {
        if (event["name"] != "log_user_game_data") continue;
        for (const Json& parameter : event["parameters"])
            if (parameter["name"] == "user_level") levels.push_back(parameter["value"].get<int>());
    }
    // One entry per load, in order: 0 before any win, 1 after level 1 is won, and 1 again because
    // losing level 2 does not raise it.
    EXPECT_EQ(levels, (std::vector<int>{0, 1, 1})) << outbox.out;
}

TEST_F(GameFlowRunTest, SpaceOnTheMainMenuStartsTheRunAsATapWould) {
    const std::string play = R"(wait 7
click ConsentCloseButton
wait 0.3
key space
press
wait 1.5
release
wait 0.5
dump prefs
quit
)";
    // The script differs from the shared winning one only in pressing space instead of clicking to
    // start, so a stored win shows the key worked.
    const testsupport::GameRun run = Run(play, "space");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(PrefsOf(run)["lastLevel"], 1) << "the first level was played and won";
}

TEST_F(GameFlowRunTest, AnUnknownAdsOutcomeIsRefused) {
    const testsupport::GameRun run = Run("quit\n", "bad", "--ads sometimes");
    // Status 2 shows the option ended the run, since a script that reaches its quit exits with 0.
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--ads takes earned, never or nofill"), std::string::npos) << run.out;
}

}  // namespace
