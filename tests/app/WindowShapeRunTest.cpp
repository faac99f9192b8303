#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

bool ActiveInHierarchy(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
        if (o["name"] == name) return o["activeInHierarchy"];
    return false;
}

}  // namespace

// A landscape window: the script's pixels are the screenshot's, the upright view sits at
// 328..632 of 960, so a tap in its middle starts the run and a tap in the sky beside it
// presses no button.
TEST(WindowShapeRunTest, ALandscapeWindowTakesScriptPixelsAsTheScreenshotShowsThem) {
    const auto dir = std::filesystem::temp_directory_path() / ("ringfall-window-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const std::string script =
        "wait 6.5\nclick ConsentCloseButton\nwait 0.3\ntap 100 300\nwait 0.3\ndump scene\n"
        "tap 480 300\nwait 0.3\ndump scene\nquit\n";
    // Windowed (RunGame would add --headless), on the test pass's offscreen driver.
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data/service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    std::ofstream(dir / "script.txt") << script;
    const testsupport::GameRun run =
        testsupport::RunCommand(std::string(RINGFALL_BINARY) + " --size 960x540 --seed 2 --data-dir " +
                                (dir / "data").string() + " --script " + (dir / "script.txt").string() + " 2>&1");
    std::filesystem::remove_all(dir);
    if (run.out.find("SdlWindow: cannot") != std::string::npos) GTEST_SKIP() << "no window here";
    ASSERT_EQ(run.status, 0) << run.out;
    std::vector<nlohmann::json> dumps;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind('{', 0) == 0) dumps.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(dumps.size(), 2u) << run.out;
    EXPECT_TRUE(ActiveInHierarchy(dumps[0], "TapToPlayButton")) << "a tap in the sky presses nothing";
    EXPECT_FALSE(ActiveInHierarchy(dumps[1], "TapToPlayButton")) << "a tap in the view's middle starts the run";
}
