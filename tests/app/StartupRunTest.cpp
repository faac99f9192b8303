#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

// Runs the real game headless on the given script; everything it prints, log lines included.
std::string RunGame(const std::string& script, int* status) {
    const auto dir = std::filesystem::temp_directory_path() / ("ringfall-startup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    const testsupport::GameRun run = testsupport::RunGame(script, dir / "data");
    *status = run.status;
    std::filesystem::remove_all(dir);
    return run.out;
}

struct Dump {
    std::vector<std::string> scenes;
    nlohmann::json objects;

    const nlohmann::json* Object(const std::string& name) const {
        for (const auto& o : objects)
            if (o["name"] == name) return &o;
        return nullptr;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& o : objects) n += o["name"] == name ? 1 : 0;
        return n;
    }
};

std::vector<Dump> Dumps(const std::string& out) {
    std::vector<Dump> dumps;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (!line.empty() && line[0] == '{') {
            const nlohmann::json j = nlohmann::json::parse(line);
            dumps.push_back({j["scenes"].get<std::vector<std::string>>(), j["objects"]});
        }
        start = end + 1;
    }
    return dumps;
}

TEST(StartupRunTest, FromInitTheGameSceneArrivesFiveAndAHalfSecondsLaterQuietly) {
    // The first frame puts Init in place; the clock of the splash starts there. The player has
    // chosen a language before (a first run on a device in English warns that it fell back).
    int status = -1;
    const std::string out = RunGame(
        "pref-int SelectedLocaleIndex 0\nframes 1\ndump scene\nwait 5.4\ndump scene\nwait 0.1\ndump scene\nwait "
        "1\ndump scene\nquit\n",
        &status);
    ASSERT_EQ(status, 0) << out;
    const std::vector<Dump> dumps = Dumps(out);
    ASSERT_EQ(dumps.size(), 4u) << out;

    EXPECT_EQ(dumps[0].scenes[0], "Init");
    ASSERT_NE(dumps[0].Object("SplashLogo"), nullptr);
    // Mid-fade: still the splash, the panel up.
    EXPECT_EQ(dumps[1].scenes[0], "Init");
    EXPECT_EQ((*dumps[1].Object("FadePanel"))["activeSelf"], true);
    // The game, with the loader, its fade panel and the one music object carried over.
    EXPECT_EQ(dumps[2].scenes[0], "Game");
    for (const char* kept : {"SceneLoader", "FadePanel", "TransitionPanel", "Music"})
        EXPECT_EQ(dumps[2].Count(kept), 1) << kept;
    EXPECT_EQ(dumps[2].Object("SplashLogo"), nullptr);
    // The fade-out finished in the new scene.
    EXPECT_EQ((*dumps[3].Object("FadePanel"))["activeSelf"], false);
    EXPECT_EQ(dumps[3].Count("Music"), 1);

    EXPECT_EQ(out.find("[W]"), std::string::npos) << out;
    EXPECT_EQ(out.find("[E]"), std::string::npos) << out;
}

}  // namespace
