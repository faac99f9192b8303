/*
 * Runs a copy of the game binary from a scratch folder to check how it locates its asset files.
 * SetUp builds that folder anew for each test, with the binary, a data folder and a short script.
 * The test adds an asset tree where it wants one, and Play starts the game and returns its exit
 * status and output. One test expects a normal run from an installed layout, the other a single
 * error line and status 1.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"

namespace fs = std::filesystem;

namespace {

using ProcessRun = testsupport::GameRun;

// Counts only hits at the start of the output or just after a line break: in "x [E]\n[E]" the hit
// at 2 follows a space and is skipped, the one at 6 counts.
int CountLines(const std::string& out, const std::string& prefix) {
    int n = 0;
    for (size_t at = 0; (at = out.find(prefix, at)) != std::string::npos; ++at)
        if (at == 0 || out[at - 1] == '\n') ++n;
    return n;
}

// A copied game in a scratch prefix: <root>/bin/ringfall, with or without <root>/share/ringfall.
class AssetsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        root = fs::temp_directory_path() / ("ringfall-assets-run-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "bin");
        fs::create_directories(root / "data");
        fs::copy_file(RINGFALL_GAME_FILE, root / "bin/ringfall");
        std::ofstream(root / "data/service-settings.json") << R"({"countryLookup": {"enabled": false}})";
        std::ofstream(root / "script.txt") << "frames 3\nquit\n";
    }
    void TearDown() override { fs::remove_all(root); }

    // Windowed where the test pass allows it (offscreen), so "before a window opens" is seen.
    ProcessRun Play(const std::string& extra = "") {
        // Cross-built, the copy runs through the emulator.
        const std::string emulator = RINGFALL_EMULATOR;
        // The closing 2>&1 folds standard error into the captured output, so log lines from either
        // stream are checked.
        return testsupport::RunCommand((emulator.empty() ? "" : emulator + " ") + (root / "bin/ringfall").string() +
                                       " --data-dir " + (root / "data").string() + " --script " +
                                       (root / "script.txt").string() + " " + extra + " 2>&1");
    }

    fs::path root;
};

}  // namespace

TEST_F(AssetsRunTest, AnInstalledLayoutFindsItsFilesBesideTheExecutable) {
    fs::create_directories(root / "share");
    fs::copy(RINGFALL_ASSETS_DIR, root / "share/ringfall", fs::copy_options::recursive);
    const ProcessRun run = Play("--headless");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(CountLines(run.out, "[E]"), 0) << run.out;
}

TEST_F(AssetsRunTest, MissingFilesStopTheGameWithOneLineAndStatusOneBeforeAWindow) {
    fs::copy(RINGFALL_ASSETS_DIR, root / "partial", fs::copy_options::recursive);
    // The expected line names these two files in the order of the full list in the case before it,
    // not in the order of removal.
    fs::remove(root / "partial/Localization/en.json");
    fs::remove(root / "partial/Resources/LevelDatabase.json");
    fs::create_directories(root / "empty");
    struct Case {
        const char* name;
        std::string args;
        std::string line;
    };
    const Case cases[] = {
        {"no assets beside the executable", "",
         "[E] cannot find the game's files: no folder " + (root / "bin/share/ringfall").string() + " or " +
             (root / "share/ringfall").string() + " (--assets DIR names one)"},
        {"--assets names no folder", "--assets " + (root / "nowhere").string(),
         "[E] cannot find the game's files: " + (root / "nowhere").string() + " (--assets) is not a folder"},
        {"--assets names a folder without the files", "--assets " + (root / "empty").string(),
         "[E] the game's files in " + (root / "empty").string() +
             " lack Resources/LevelDatabase.json, Resources/ProjectData.json, Resources/ProjectSettings.txt, "
             "Localization/Locales.json, Localization/en.json"},
        {"two indispensable files gone", "--assets " + (root / "partial").string(),
         "[E] the game's files in " + (root / "partial").string() +
             " lack Resources/LevelDatabase.json, Localization/en.json"},
    };
    for (const Case& c : cases) {
        const ProcessRun run = Play(c.args);
        EXPECT_EQ(run.status, 1) << c.name << "\n" << run.out;
        // Compares the whole output, so an extra line before or after the error fails the case.
        EXPECT_EQ(run.out, c.line + "\n") << c.name;
    }
}
