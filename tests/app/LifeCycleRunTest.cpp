#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "support/EnvGuard.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// What a phone does to the running game, played by scripts: the background, a lost GL context,
// low memory, a kill while away, and fingers.
class LifeCycleRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("ringfall-lifecycle-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    testsupport::GameRun Run(const std::string& script, const std::string& name, bool headless = true,
                             const std::string& args = "") {
        testsupport::GameCommand game;
        game.headless = headless;
        return testsupport::RunGameWith(game, script, root / name, "--seed 5 " + args);
    }

    fs::path root;
};

// The menu's first frames; the game starts its run on the next tap.
const std::string MENU = "wait 7\nclick ConsentCloseButton\nwait 0.5\n";

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(LifeCycleRunTest, ALostContextAndLowMemoryRedrawTheSamePicture) {
    testsupport::EnvGuard video("SDL_VIDEODRIVER", "offscreen");
    // The same frame of the menu (texts, sprites, the tower's meshes, the sky) drawn straight,
    // after the GL context was destroyed and made anew in the background (the frames there hold
    // the game), and after every cache was dropped.
    const struct {
        const char* name;
        const char* before;
    } cases[] = {
        {"straight", ""},
        {"context-lost", "background\nwait 1\ncontext-lost\nwait 0.5\nforeground\n"},
        {"low-memory", "low-memory\n"},
        {"low-memory-away", "background\nlow-memory\ncontext-lost\nforeground\n"},
    };
    std::string reference;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path png = root / (std::string(c.name) + ".png");
        // Tenth-second frames: the same picture with few frames to draw (under an emulator too).
        const testsupport::GameRun run =
            Run(MENU + c.before + "screenshot " + png.string() + "\nframes 1\nquit\n", c.name, false, "--dt 0.1");
        ASSERT_EQ(run.status, 0) << run.out;
        const std::string bytes = FileBytes(png);
        ASSERT_FALSE(bytes.empty()) << run.out;
        if (reference.empty()) {
            reference = bytes;
            continue;
        }
        // The writer is deterministic: the same pixels give the same file.
        EXPECT_TRUE(bytes == reference) << "the picture changed; kept in " << png;
        if (bytes == reference) fs::remove(png);
    }
}

TEST_F(LifeCycleRunTest, InTheBackgroundTheRunHoldsStillAndComesBackWhereItWas) {
    const testsupport::GameRun run = Run(MENU + R"(click TapToPlayButton
press
wait 0.6
dump scene
background
wait 3
dump scene
foreground
wait 0.4
release
dump scene
quit
)",
                                         "held");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.dumps.size(), 3u) << run.out;
    using testsupport::Positions;
    EXPECT_TRUE(Positions(run.dumps[0]) == Positions(run.dumps[1])) << "three seconds in the background moved nothing";
    EXPECT_FALSE(Positions(run.dumps[1]) == Positions(run.dumps[2])) << "the run goes on in the foreground";
    // The pause service shows its panel while away and takes it down on the way back.
    const auto pauseMenuShown = [](const Json& dump) {
        for (const Json& object : dump["objects"])
            if (object["path"] == "UI/SafeArea/PauseMenu") return object["activeSelf"].get<bool>();
        return false;
    };
    EXPECT_FALSE(pauseMenuShown(run.dumps[0]));
    EXPECT_TRUE(pauseMenuShown(run.dumps[1]));
    EXPECT_FALSE(pauseMenuShown(run.dumps[2]));
    const size_t away = run.out.find("Application: entered the background");
    const size_t back = run.out.find("Application: back in the foreground");
    ASSERT_NE(away, std::string::npos) << run.out;
    ASSERT_NE(back, std::string::npos) << run.out;
    EXPECT_LT(away, back);
}

// Runs the game with a script and kills it (SIGKILL) as soon as it prints `line`.
int RunAndKillAt(const std::string& script, const fs::path& dataDir, const std::string& line, std::string& out) {
    fs::create_directories(dataDir);
    std::ofstream(dataDir / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    const fs::path scriptPath = dataDir.parent_path() / "kill-script.txt";
    std::ofstream(scriptPath) << script;
    // The shell prints its pid and becomes the game, so that pid is the game's.
    const std::string cmd = "sh -c 'echo $$; exec \"$0\" --headless --data-dir \"$1\" --script \"$2\"' " +
                            std::string(RINGFALL_BINARY) + " " + dataDir.string() + " " + scriptPath.string() + " 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    long pid = 0;
    bool killed = false;
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        if (pid == 0) {
            pid = std::atol(buffer);
            continue;
        }
        out += buffer;
        if (!killed && out.find(line) != std::string::npos && pid > 0) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            killed = true;
        }
    }
    const int status = pclose(pipe);
    return killed ? status : -1;
}

TEST_F(LifeCycleRunTest, AGameKilledInTheBackgroundHasLostNothing) {
    // The sound toggle writes its preference without saving; going to the background saves it.
    std::string out;
    const int status = RunAndKillAt(MENU +
                                        "click SettingsButton\nwait 0.5\nclick SoundButton\nwait 0.2\n"
                                        "background\nframes 100000000\n",
                                    root / "killed", "Application: entered the background", out);
    ASSERT_NE(status, -1) << "the game was not killed in the background:\n" << out;
    const testsupport::GameRun next = Run("wait 0.1\ndump prefs\nquit\n", "killed");
    ASSERT_EQ(next.status, 0) << next.out;
    ASSERT_EQ(next.dumps.size(), 1u) << next.out;
    EXPECT_EQ(next.dumps[0]["prefs"]["Sound"], 1) << next.out;
}

TEST_F(LifeCycleRunTest, TheFirstFingerPlaysAndASecondOneNeitherPlaysNorDisturbsIt) {
    // The same run held by Space and by a finger, with and without a second finger that lands
    // on the pause button, moves and lifts while the first one holds.
    const std::string start = MENU + "click TapToPlayButton\nwait 0.2\n";
    const std::string end = "wait 0.5\ndump scene\nquit\n";
    const struct {
        const char* name;
        const char* hold;
    } cases[] = {
        {"space", "press\nwait 1\nrelease\n"},
        {"finger", "touch-down 0 270 520\nwait 1\ntouch-up 0\n"},
        {"two-fingers",
         "touch-down 0 270 520\nwait 0.3\ntouch-down 1 50 48\nwait 0.2\ntouch-move 1 400 800\nwait 0.2\n"
         "touch-up 1\nwait 0.3\ntouch-up 0\n"},
    };
    Json reference;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::GameRun run = Run(start + c.hold + end, c.name);
        ASSERT_EQ(run.status, 0) << run.out;
        ASSERT_EQ(run.dumps.size(), 1u) << run.out;
        if (reference.is_null())
            reference = run.dumps[0];
        else
            EXPECT_TRUE(run.dumps[0] == reference) << testsupport::DumpDifference(run.dumps[0], reference);
    }
    const testsupport::GameRun idle = Run(start + "wait 1\n" + end, "idle");
    ASSERT_EQ(idle.dumps.size(), 1u) << idle.out;
    EXPECT_FALSE(idle.dumps[0] == reference) << "holding plays";
}

}  // namespace
