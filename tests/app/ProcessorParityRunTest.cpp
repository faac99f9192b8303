#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The game under test (cross-built: run through the emulator) and the reference game (the
// native build, or the same game again) play one script with one seed; every scene dump must
// be the same to the last bit of every float, so a run recorded on a phone replays on a desktop.
// One exception: the shards of a shattered ball are moved by Bullet, and Debian builds its
// library with a*b+c fused on ARM, so they may part by rounding (nothing the game decides reads
// them); they must still agree to a thousandth.
std::string ReferenceGame() {
    const std::string reference = RINGFALL_REFERENCE_GAME;
    return reference.empty() ? std::string(RINGFALL_BINARY) : reference;
}

bool MovedByBullet(const Json& object) {
    for (const Json& component : object["components"])
        if (component == "Rigidbody") return object["activeInHierarchy"].get<bool>();
    return false;
}

// Empty when the dumps agree as described; otherwise the first object that does not.
std::string Disagreement(const Json& tested, const Json& reference) {
    const Json& a = tested["objects"];
    const Json& b = reference["objects"];
    if (a.size() != b.size()) return testsupport::DumpDifference(tested, reference);
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        Json left = a[i], right = b[i];
        if (MovedByBullet(left)) {
            bool close = true;
            for (size_t k = 0; k < 3; ++k)
                close =
                    close && std::abs(left["position"][k].get<double>() - right["position"][k].get<double>()) < 1e-3;
            left.erase("position");
            right.erase("position");
            if (close && left == right) continue;
        }
        return a[i].dump() + "\n  against " + b[i].dump();
    }
    return "";
}

TEST(ProcessorParityRunTest, APlayedLevelDumpsTheSameSceneAsTheReferenceGameBitForBit) {
    const fs::path root = fs::temp_directory_path() / ("ringfall-parity-" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Ball, tower, broken rings, particles and the HUD move between the dumps: through the
    // splash, a run with a long hold (rings smashed, the combo), a stop, and a second hold that
    // ends on a dark segment (the ball shatters). Level 5 does that with these timings; the
    // first levels teach, and a held ball gets through them.
    const std::string script = R"(pref-int lastLevel 4
wait 7
click ConsentCloseButton
wait 0.3
click TapToPlayButton
press
wait 0.8
release
wait 0.4
dump scene
press
wait 0.5
release
wait 0.3
dump scene
quit
)";
    const testsupport::GameRun tested = testsupport::RunGame(script, root / "tested", "--seed 21");
    testsupport::GameCommand referenceGame;
    referenceGame.binary = ReferenceGame();
    const testsupport::GameRun reference =
        testsupport::RunGameWith(referenceGame, script, root / "reference", "--seed 21");
    fs::remove_all(root);
    ASSERT_EQ(tested.status, 0) << tested.out;
    ASSERT_EQ(reference.status, 0) << reference.out;
    ASSERT_EQ(tested.dumps.size(), 2u) << tested.out;
    ASSERT_EQ(reference.dumps.size(), 2u) << reference.out;
    EXPECT_NE(testsupport::Positions(tested.dumps[0]), testsupport::Positions(tested.dumps[1]))
        << "the scene moved between the dumps";
    EXPECT_TRUE(tested.dumps[0] == reference.dumps[0])
        << "before the ball shatters: " << testsupport::DumpDifference(tested.dumps[0], reference.dumps[0]);
    const Json& shattered = tested.dumps[1];
    EXPECT_TRUE(std::any_of(shattered["objects"].begin(), shattered["objects"].end(), MovedByBullet))
        << "the second hold ends on a dark segment";
    EXPECT_EQ(Disagreement(shattered, reference.dumps[1]), "");
}

}  // namespace
