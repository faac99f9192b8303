#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr float RING_STEP = 0.5f;
constexpr float STANDING_HEIGHT = 0.45f;

// A copy of the shipped assets whose level file holds two test levels: 40 free rings of ten
// parts, then 30 rings that are all obstacle. The run then measures the descent, not the
// shipped levels' design.
class DevSceneRunTest : public ::testing::Test {
protected:
    // Once per process, in a test's own set-up: a failed suite set-up would read as a skip.
    void SetUp() override {
        if (!root.empty()) return;
        const fs::path made = fs::temp_directory_path() / ("ringfall-dev-" + std::to_string(::getpid()));
        fs::remove_all(made);
        fs::create_directories(made);
        fs::copy(RINGFALL_ASSETS_DIR, made / "assets", fs::copy_options::recursive);
        Json shipped = Json::parse(std::ifstream(made / "assets/Resources/LevelDatabase.json"));
        Json levels = Json::array();
        levels.push_back(
            {{"levelPlatformTypeID", 1}, {"levelPlatformsData", std::vector<std::string>(40, "0000000000")}});
        levels.push_back(
            {{"levelPlatformTypeID", 2}, {"levelPlatformsData", std::vector<std::string>(30, "111111111111")}});
        Json test = {{"levelPlatformTypes", shipped["levelPlatformTypes"]},
                     {"levelColorPresets", Json::array({shipped["levelColorPresets"][0]})},
                     {"levels", levels}};
        std::ofstream(made / "assets/Resources/LevelDatabase.json") << test.dump();
        root = made;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    using Run = testsupport::GameRun;

    static Run Play(const std::string& script, const std::string& args) {
        return testsupport::RunGame(script, root / "data",
                                    "--seed 7 --assets " + (root / "assets").string() + " " + args);
    }

    static const Json* Object(const Json& dump, const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static float Height(const Json& object) { return object["position"][1].get<float>(); }

    // The active ring objects: name and height. Smashed rings stay active while their parts fly.
    static std::vector<const Json*> ActiveRings(const Json& dump) {
        std::vector<const Json*> rings;
        for (const Json& o : dump["objects"]) {
            const std::string path = o["path"];
            if (path.rfind("Tower/Platforms/", 0) != 0 || path.find('/', 16) != std::string::npos) continue;
            if (o["activeInHierarchy"]) rings.push_back(&o);
        }
        return rings;
    }
    static int Index(const Json& ring) { return std::stoi(ring["name"].get<std::string>()); }
    // Every smash builds one ring below the window, so the lowest ring built tells how many
    // were smashed: the window starts at `lowestAtStart`.
    static int Smashed(const Json& dump, int lowestAtStart) {
        int lowest = 1 << 30;
        for (const Json* ring : ActiveRings(dump)) lowest = std::min(lowest, Index(*ring));
        return lowestAtStart - lowest;
    }

    static inline fs::path root;
};

}  // namespace

TEST_F(DevSceneRunTest, HoldingThePointerSmashesTwentyRingsASecond) {
    const Run run = Play("frames 2\ndump scene\npress\nwait 1\ndump scene\nrelease\nwait 0.2\ndump scene\nquit\n",
                         "--scene dev --level 1");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.dumps.size(), 3u) << run.out;
    EXPECT_NE(run.out.find("[I] DevScene: level 1, 40 rings of Ring10"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("[E]"), std::string::npos) << run.out;
    EXPECT_EQ(run.dumps[0]["scenes"][0], "dev");

    // Before the press: the top 19 rings by name and height, the ball on the top one.
    const std::vector<const Json*> before = ActiveRings(run.dumps[0]);
    ASSERT_EQ(before.size(), 19u);
    for (size_t k = 0; k < before.size(); ++k) {
        const int index = 39 - static_cast<int>(k);
        EXPECT_EQ((*before[k])["name"], std::to_string(index));
        EXPECT_FLOAT_EQ(Height(*before[k]), index * RING_STEP);
    }
    EXPECT_NEAR(Height(*Object(run.dumps[0], "Ball/BallMover")), 39 * RING_STEP + STANDING_HEIGHT, 1e-4f);

    // One second of holding: the first ring 0.1 s after the press, then one every 0.05 s.
    const int smashed = Smashed(run.dumps[1], 21);
    EXPECT_GE(smashed, 18);
    EXPECT_LE(smashed, 20);
    for (const Json* ring : ActiveRings(run.dumps[1])) EXPECT_FLOAT_EQ(Height(*ring), Index(*ring) * RING_STEP);
    EXPECT_TRUE((*Object(run.dumps[1], "Ball/BallMover"))["activeSelf"]) << "a free level never kills";
    const float ballY = Height(*Object(run.dumps[1], "Ball/BallMover"));
    EXPECT_LT(ballY, (39 - smashed + 1) * RING_STEP + STANDING_HEIGHT + 1e-3f);
    EXPECT_GT(ballY, (39 - smashed) * RING_STEP - 0.1f);

    // Released: the ball bounces again, and its contact leaves a splash on the ring under it.
    const Json* splash = nullptr;
    int head = -1;
    for (const Json& o : run.dumps[2]["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("Tower/Platforms/", 0) == 0 && path.find("/HitParticle(Clone)") != std::string::npos &&
            o["activeSelf"]) {
            splash = &o;
            head = std::stoi(path.substr(16, path.find('/', 16) - 16));
        }
    }
    ASSERT_NE(splash, nullptr) << "no splash on any ring";
    EXPECT_EQ(head, 39 - Smashed(run.dumps[2], 21)) << "the splash sits on the ring under the ball";
    EXPECT_GT(Height(*splash), head * RING_STEP + 0.1f) << "above the ring's top face";
    EXPECT_LT(Height(*splash), head * RING_STEP + 0.25f);
}

TEST_F(DevSceneRunTest, AnObstacleUnderTheBallAtTheFirstStepShattersIt) {
    const Run run = Play("frames 2\npress\nwait 0.5\ndump scene\nquit\n", "--scene dev --level 2");
    ASSERT_EQ(run.status, 0) << run.out;
    ASSERT_EQ(run.dumps.size(), 1u) << run.out;
    const Json& dump = run.dumps[0];
    EXPECT_FALSE((*Object(dump, "Ball/BallMover"))["activeSelf"]);
    const Json* shattered = Object(dump, "Ball/PlayerDestructed(Clone)");
    ASSERT_NE(shattered, nullptr);
    EXPECT_TRUE((*shattered)["activeSelf"]);
    EXPECT_EQ(Smashed(dump, 11), 0) << "the obstacle ring under the ball stands untouched";
    const Json* top = Object(dump, "Tower/Platforms/29");
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE((*top)["activeSelf"]);
    int obstacles = 0;
    for (const Json& o : dump["objects"])
        if (o["path"].get<std::string>().rfind("Tower/Platforms/29/Part", 0) == 0 && o["tag"] == "Obstacle")
            ++obstacles;
    EXPECT_EQ(obstacles, 12);
    // The shards were blown apart from where the ball stood.
    const Json* shard = Object(dump, "Ball/PlayerDestructed(Clone)/Shard13");
    ASSERT_NE(shard, nullptr);
    EXPECT_LT(Height(*shard), 29 * RING_STEP + STANDING_HEIGHT - 0.05f);
}

TEST_F(DevSceneRunTest, ALevelPastTheListFallsBackToTheFirstAndAnUnknownSceneFails) {
    const Run fallback = Play("frames 2\nquit\n", "--scene dev --level 99");
    EXPECT_EQ(fallback.status, 0);
    EXPECT_NE(fallback.out.find("[W] DevScene: there is no level 99; playing level 1"), std::string::npos)
        << fallback.out;

    const Run unknown = Play("frames 2\nquit\n", "--scene nowhere");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("[E] Cannot load scene 'nowhere'"), std::string::npos) << unknown.out;
}
