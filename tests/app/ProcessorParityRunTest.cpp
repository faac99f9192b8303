#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The game under test (cross-built: run through the emulator) and the reference game (the
// native build, or the same game again) play one script with one seed; every scene dump must
// be the same to the last bit of every float, so a run recorded on a phone replays on a desktop.
std::string ReferenceGame() {
    const std::string reference = RINGFALL_REFERENCE_GAME;
    return reference.empty() ? std::string(RINGFALL_BINARY) : reference;
}

TEST(ProcessorParityRunTest, APlayedLevelDumpsTheSameSceneAsTheReferenceGameBitForBit) {
    const fs::path root = fs::temp_directory_path() / ("ringfall-parity-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Ball, tower, shards, coins and particles all move between the dumps: through the splash,
    // a run with a long hold (rings smashed, the combo), a stop and a second hold.
    const std::string script = R"(pref-int lastLevel 4
wait 7
click ConsentCloseButton
wait 0.3
click TapToPlayButton
press
wait 1.2
release
wait 0.4
dump scene
press
wait 0.8
release
wait 0.3
dump scene
quit
)";
    const testsupport::GameRun tested = testsupport::RunGame(script, root / "tested", "--seed 21");
    testsupport::GameCommand referenceGame;
    referenceGame.binary = ReferenceGame();
    const testsupport::GameRun reference = testsupport::RunGameWith(referenceGame, script, root / "reference", "--seed 21");
    fs::remove_all(root);
    ASSERT_EQ(tested.status, 0) << tested.out;
    ASSERT_EQ(reference.status, 0) << reference.out;
    ASSERT_EQ(tested.dumps.size(), 2u) << tested.out;
    ASSERT_EQ(reference.dumps.size(), 2u) << reference.out;
    EXPECT_NE(testsupport::Positions(tested.dumps[0]), testsupport::Positions(tested.dumps[1]))
        << "the scene moved between the dumps";
    for (size_t i = 0; i < 2; ++i)
        EXPECT_TRUE(tested.dumps[i] == reference.dumps[i]) << "dump " << i << ": " << testsupport::DumpDifference(tested.dumps[i], reference.dumps[i]);
}

}  // namespace
