#include "tools/levels/lib/LevelSolver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/gameplay/RingLayout.h"
#include "support/AllocationCounter.h"
#include "tools/levels/lib/DescentSimulator.h"
#include "tools/levels/lib/LevelFile.h"
#include "tools/levels/lib/LevelGenerator.h"
#include "tools/levels/lib/LevelRng.h"
#include "tools/levels/lib/ObstacleMap.h"

namespace {

using namespace levelkit;

// A hand-made level; rings are listed from the top down, as the ball meets them.
class HandLevel {
public:
    HandLevel(int parts, std::vector<std::string> topDown) : type{"Ring", parts, "Ring"} {
        for (auto it = topDown.rbegin(); it != topDown.rend(); ++it) {
            std::vector<std::uint8_t> bytes;
            for (char c : *it) bytes.push_back(static_cast<std::uint8_t>(c - '0'));
            level.levelPlatformsData.emplace_back(bytes);
        }
        level.levelPlatformType = &type;
    }
    // The level points at its own ring type, so a copy must point at the copy's: tests copy
    // from temporaries (`HandLevel(...).Then(...)`), whose type is gone by the first Solve.
    HandLevel(const HandLevel& other) : type(other.type), level(other.level) { level.levelPlatformType = &type; }
    HandLevel& operator=(const HandLevel& other) {
        type = other.type;
        level = other.level;
        level.levelPlatformType = &type;
        return *this;
    }
    static HandLevel Clear(int parts, int rings) {
        return HandLevel(parts, std::vector<std::string>(rings, std::string(parts, '0')));
    }
    HandLevel& Then(const std::string& ring, int count = 1) {
        for (int i = 0; i < count; ++i) level.levelPlatformsData.insert(level.levelPlatformsData.begin(), Bytes(ring));
        return *this;
    }
    const game::Level& Get() const { return level; }

private:
    static game::LevelBytes Bytes(const std::string& ring) {
        std::vector<std::uint8_t> bytes;
        for (char c : ring) bytes.push_back(static_cast<std::uint8_t>(c - '0'));
        return bytes;
    }
    game::LevelPlatformType type;
    game::Level level;
};

GameRules ExactRules() {
    GameRules rules;
    rules.marginDeg = 0.0f;
    return rules;
}

// The simulator is the model every proof rests on, so its timing is pinned here frame by frame.
class DescentSimulatorTest : public ::testing::Test {
protected:
    SimState Run(const HandLevel& hand, const std::vector<Press>& plan) {
        const ObstacleMap map(hand.Get(), 0.0f);
        return DescentSimulator(map, ExactRules()).Play(plan);
    }
};

TEST_F(DescentSimulatorTest, FirstRingGoesAfterAFifthOfASecondThenOneEveryStep) {
    const HandLevel hand = HandLevel::Clear(8, 5);
    const ObstacleMap map(hand.Get(), 0.0f);
    const DescentSimulator sim(map, ExactRules());
    SimState s = sim.Start();
    sim.Step(s, true, false);  // pressed in frame 1
    std::vector<long long> smashFrames;
    while (s.outcome == Outcome::Playing && s.frame < 100) {
        const int before = s.smashed;
        sim.Step(s, false, false);
        if (s.smashed != before) smashFrames.push_back(s.frame);
    }
    EXPECT_EQ(smashFrames, (std::vector<long long>{7, 10, 13, 16, 19}));  // 0.1 s after the press, then every 0.05 s
    EXPECT_EQ(s.outcome, Outcome::Won);
}

TEST_F(DescentSimulatorTest, PressAndReleaseInOneFrameSmashesNothing) {
    const SimState s = Run(HandLevel::Clear(8, 5), {{10, 10}});
    EXPECT_EQ(s.smashed, 0);
    EXPECT_EQ(s.outcome, Outcome::Playing);
    EXPECT_TRUE(s.Standing());
}

TEST_F(DescentSimulatorTest, AnObstacleAtTheFirstStepKills) {
    const SimState s = Run(HandLevel(8, {"11111111", "00000000"}), {{5, Press::RELEASE_NEVER}});
    EXPECT_EQ(s.outcome, Outcome::Died);
    EXPECT_EQ(s.frame, 8);  // the first step, 0.05 s after the press
    EXPECT_EQ(s.deathRing, 1);
}

TEST_F(DescentSimulatorTest, GraceLetsALateReleaseSurviveForTwoFrames) {
    // Top ring clear, the next one all obstacle: pressed at 1, the obstacle is probed at frame 7.
    const HandLevel hand(8, {"00000000", "11111111", "00000000"});
    struct Case {
        long long release;
        Outcome outcome;
    };
    for (const Case& c : {Case{7, Outcome::Playing}, Case{8, Outcome::Playing}, Case{9, Outcome::Playing},
                          Case{10, Outcome::Died}, Case{Press::RELEASE_NEVER, Outcome::Died}}) {
        const SimState s = Run(hand, {{1, c.release}});
        EXPECT_EQ(s.outcome, c.outcome) << "release at " << c.release;
        EXPECT_EQ(s.smashed, 1) << "release at " << c.release;
        if (c.outcome == Outcome::Playing) {
            EXPECT_EQ(s.head, 1);  // standing above the obstacle ring
        }
    }
}

TEST_F(DescentSimulatorTest, TheComboIsReachedWithThe22ndRingAndSmashesObstacles) {
    const HandLevel hand = HandLevel::Clear(8, 22).Then("11111111").Then("00000000", 3);
    const ObstacleMap map(hand.Get(), 0.0f);
    const DescentSimulator sim(map, ExactRules());
    SimState s = sim.Start();
    sim.Step(s, true, false);
    while (s.smashed < 21) sim.Step(s, false, false);
    EXPECT_TRUE(s.isComboEnabled);
    EXPECT_FALSE(s.isComboReached);
    while (s.smashed < 22) sim.Step(s, false, false);
    EXPECT_TRUE(s.isComboReached);
    while (s.outcome == Outcome::Playing) sim.Step(s, false, false);
    EXPECT_EQ(s.outcome, Outcome::Won);
    EXPECT_EQ(s.smashed, 26);
}

TEST_F(DescentSimulatorTest, APressWhileADescentRunsIsRejected) {
    // Released at 5 (between steps): the routine runs until its step at frame 7.
    const SimState s = Run(HandLevel::Clear(8, 10), {{1, 5}, {6, Press::RELEASE_NEVER}});
    EXPECT_TRUE(s.pressDuringDescent);
}

LevelReport Solve(const HandLevel& hand, GameRules rules = ExactRules()) {
    SolverOptions options;
    options.rules = rules;
    return LevelSolver(options).Solve(hand.Get());
}

void ExpectReplayWins(const HandLevel& hand, const LevelReport& report, GameRules rules = ExactRules()) {
    const ObstacleMap map(hand.Get(), rules.marginDeg);
    const SimState end = DescentSimulator(map, rules).Play(report.plan);
    EXPECT_EQ(end.outcome, Outcome::Won);
    EXPECT_FALSE(end.pressDuringDescent);
}

TEST(LevelSolverTest, AClearLevelTakesOnePressWithNoTiming) {
    const HandLevel hand = HandLevel::Clear(8, 20);
    const LevelReport r = Solve(hand);
    EXPECT_TRUE(r.winnable);
    EXPECT_FALSE(r.needsCombo);
    EXPECT_EQ(r.minPresses, 1);
    EXPECT_EQ(r.tightestWindowFrames, FRAMES_PER_TURN);
    ExpectReplayWins(hand, r);
}

// Length alone changes nothing: a held press wins a clear tower of any height (the replay
// once gave up after 1200 rings), and the proof's memory grows with the rings, not their square.
TEST(LevelSolverTest, LongTowersAreProvenInMemoryLinearInTheirLength) {
    struct Case {
        const char* what;
        HandLevel hand;
        bool needsCombo;
    };
    const Case cases[] = {
        {"1201 clear rings", HandLevel::Clear(10, 1201), false},
        {"2000 clear rings", HandLevel::Clear(12, 2000), false},
        {"6000 clear rings", HandLevel::Clear(8, 6000), false},
        {"a wall a thousand rings down", HandLevel::Clear(12, 1000).Then("111111111111", 2).Then("000000000000", 2000),
         true},
    };
    for (const Case& c : cases) {
        const size_t rings = c.hand.Get().levelPlatformsData.size();
        const long before = testsupport::LiveBytes();
        testsupport::ResetPeakBytes();
        const LevelReport r = Solve(c.hand);
        const long peak = testsupport::PeakBytes() - before;
        EXPECT_TRUE(r.winnable) << c.what << ": cannot pass ring " << r.blockedRing;
        EXPECT_EQ(r.needsCombo, c.needsCombo) << c.what;
        if (!c.needsCombo) {
            EXPECT_EQ(r.minPresses, 1) << c.what;
        }
        ExpectReplayWins(c.hand, r);
        // A turn of phases and one of tower steps a ring (1.7 KB), and some room.
        EXPECT_LT(peak, static_cast<long>(rings) * 2500 + (1L << 20)) << c.what << ": " << peak << " bytes";
    }
}

TEST(LevelSolverTest, ASingleOpenPartGivesAWindowOfItsSafeArc) {
    // One open part of 45 degrees: the probe must keep 5.47 degrees clear of both neighbours,
    // and the tower turns about a degree a frame.
    const HandLevel hand = HandLevel(8, {"01111111"}).Then("00000000", 10);
    const LevelReport r = Solve(hand);
    ASSERT_TRUE(r.winnable);
    const double safeArc = 45.0 - 2.0 * game::RingLayout::ProbeHalfWidthDeg();
    EXPECT_NEAR(r.tightestWindowFrames, safeArc, 2.0);
    ExpectReplayWins(hand, r);
}

TEST(LevelSolverTest, ObstaclesBetweenRingsNeedSeveralTimedPresses) {
    // Every third ring is open in one part only, each at a different place: the ball must stop
    // above each and wait for the opening.
    HandLevel hand = HandLevel::Clear(8, 2);
    for (const char* gate : {"11110111", "11111101", "01111111", "11011111"}) hand.Then(gate).Then("00000000", 2);
    const LevelReport r = Solve(hand);
    ASSERT_TRUE(r.winnable);
    EXPECT_GE(r.minPresses, 2);
    EXPECT_LT(r.tightestWindowFrames, 40);
    ExpectReplayWins(hand, r);
}

TEST(LevelSolverTest, AWholeObstacleRingWithoutTheComboIsNamedAsTheBlock) {
    const HandLevel hand = HandLevel::Clear(10, 5).Then("1111111111").Then("0000000000", 3);
    const LevelReport r = Solve(hand);
    EXPECT_FALSE(r.winnable);
    EXPECT_TRUE(r.exhaustive);
    EXPECT_TRUE(r.needsCombo);
    EXPECT_EQ(r.blockedRing, 3);
}

TEST(LevelSolverTest, TwentyTwoClearRingsReachTheComboThatBreaksAWall) {
    const HandLevel hand = HandLevel::Clear(12, 22).Then("111111111111", 2).Then("000000000000", 3);
    const LevelReport r = Solve(hand);
    ASSERT_TRUE(r.winnable);
    EXPECT_TRUE(r.needsCombo);
    ExpectReplayWins(hand, r);
}

TEST(LevelSolverTest, TwentyOneClearRingsAreOneTooFewForTheCombo) {
    // However the presses are split, each loses two rings before the meter fills.
    // (The meter's exact values make this search too big to finish: the verdict is a give-up.)
    const HandLevel hand = HandLevel::Clear(12, 21).Then("111111111111").Then("000000000000", 3);
    const LevelReport r = Solve(hand);
    EXPECT_FALSE(r.winnable);
    EXPECT_EQ(r.blockedRing, 3);
}

TEST(LevelSolverTest, TheMarginOnlyEverMakesLevelsHarder) {
    const HandLevel hand = HandLevel(12, {"011111111111"}).Then("000000000000", 4).Then("110111111111").Then("0", 3);
    const LevelReport exact = Solve(hand);
    const LevelReport safe = Solve(hand, GameRules{});
    ASSERT_TRUE(exact.winnable);
    ASSERT_TRUE(safe.winnable);
    EXPECT_LT(safe.tightestWindowFrames, exact.tightestWindowFrames);
    ExpectReplayWins(hand, safe);  // a plan proven with the margin also wins without it
}

TEST(LevelSolverTest, AHeldPressCountsTheMomentsItWinsFrom) {
    struct Case {
        const char* what;
        HandLevel hand;
        double share;  // -1: between 0 and 1
        int worst;     // -1: below ten
    };
    const Case cases[] = {
        {"a clear tower", HandLevel::Clear(8, 40), 1.0, 10},
        {"a whole dark ring before the combo", HandLevel::Clear(8, 10).Then("11111111").Then("00000000", 5), 0.0, 0},
        {"a whole dark ring once the combo is reached", HandLevel::Clear(8, 30).Then("11111111").Then("00000000", 5),
         1.0, 10},
        // One dark part of 45 degrees blocks about 56 of the 360 phases, four or five moments in a row.
        {"one dark part", HandLevel::Clear(8, 10).Then("10000000").Then("00000000", 5), -1, -1},
    };
    for (const Case& c : cases) {
        SolverOptions options;
        options.rules = ExactRules();
        const HeldPressReport held = LevelSolver(options).HeldPress(c.hand.Get());
        ASSERT_EQ(held.wins.size(), static_cast<size_t>(FRAMES_PER_TURN)) << c.what;
        if (c.share >= 0) {
            EXPECT_DOUBLE_EQ(held.winShare, c.share) << c.what;
            EXPECT_EQ(held.worstOfMoments, c.worst) << c.what;
        } else {
            EXPECT_NEAR(held.winShare, 1.0 - 56.0 / 360.0, 0.02) << c.what;
            EXPECT_GE(held.worstOfMoments, 5) << c.what;
            EXPECT_LE(held.worstOfMoments, 6) << c.what;
        }
    }
}

TEST(ObstacleMapTest, TheMarginBlocksEverythingTheExactProbeBlocks) {
    // A plan proven with the margin replays identically without it only if no cell is blocked
    // exactly but free with the margin.
    LevelRng rng(11);
    for (int parts : {8, 10, 12}) {
        std::vector<std::string> topDown;
        for (int i = 0; i < 72; ++i) {
            std::string ring;
            for (int j = 0; j < parts; ++j) ring += rng.Chance(0.3) ? '1' : '0';
            topDown.push_back(ring);
        }
        const HandLevel hand(parts, topDown);
        const ObstacleMap exact(hand.Get(), 0.0f);
        const ObstacleMap safe(hand.Get(), GameRules{}.marginDeg);
        ASSERT_EQ(exact.Parts(), parts);
        ASSERT_EQ(safe.Parts(), parts);
        int widened = 0;
        for (int ring = 0; ring < exact.Rings(); ++ring) {
            for (int step = 0; step < TOWER_STEPS_PER_TURN; ++step) {
                if (exact.BlockedAtStep(ring, step)) {
                    EXPECT_TRUE(safe.BlockedAtStep(ring, step))
                        << parts << " parts, ring " << ring << ", step " << step;
                } else if (safe.BlockedAtStep(ring, step)) {
                    ++widened;
                }
            }
        }
        EXPECT_GT(widened, 0) << parts << " parts";
    }
}

TEST(LevelGeneratorTest, TheSameSeedGivesTheSameFile) {
    CurveOptions curve;
    curve.levels = 6;
    curve.candidates = 3;
    const std::string a = LevelFile::Write(LevelGenerator(42, curve).Generate());
    const std::string b = LevelFile::Write(LevelGenerator(42, curve).Generate());
    const std::string c = LevelFile::Write(LevelGenerator(43, curve).Generate());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST(LevelGeneratorTest, AGeneratedFileLoadsCleanlyAndEveryLevelIsWinnable) {
    CurveOptions curve;
    curve.levels = 8;
    curve.candidates = 3;
    const game::LevelDatabase generated = LevelGenerator(7, curve).Generate();
    engine::LogCapture log;
    game::LevelDatabase db = game::LevelDatabase::LoadFromText(LevelFile::Write(generated), "generated.json");
    db.Init();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_EQ(db.levels.size(), 8u);
    const LevelSolver solver;
    for (size_t i = 0; i < db.levels.size(); ++i) {
        EXPECT_EQ(db.levels[i].levelPlatformsData.size(), generated.levels[i].levelPlatformsData.size());
        EXPECT_TRUE(solver.Solve(db.levels[i]).winnable) << "level " << i + 1;
    }
}

// The proof that every shipped level can be won under the game's rules: the solver finds a
// plan of press and release frames for each and replays it to the win in the frame model.
TEST(ShippedLevelsTest, EveryShippedLevelIsWinnable) {
    engine::LogCapture log;
    game::LevelDatabase db = game::LevelDatabase::LoadFromAsset();
    db.Init();
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 0);
    ASSERT_GE(db.levels.size(), 100u);
    const LevelSolver solver;
    for (size_t i = 0; i < db.levels.size(); ++i) {
        const LevelReport r = solver.Solve(db.levels[i]);
        EXPECT_TRUE(r.winnable) << "level " << i + 1 << " cannot pass ring " << r.blockedRing;
        EXPECT_EQ(r.undecidedParts, 0) << "level " << i + 1;
        // The proof used the margin; the plan must also win in the exact model.
        const ObstacleMap exactMap(db.levels[i], 0.0f);
        const SimState end = DescentSimulator(exactMap, ExactRules()).Play(r.plan);
        EXPECT_EQ(end.outcome, Outcome::Won) << "level " << i + 1;
        EXPECT_FALSE(end.pressDuringDescent) << "level " << i + 1;
        // No level is over before the panels after it: even the first play for 8 s.
        EXPECT_GE(r.playSeconds, 8.0) << "level " << i + 1;
    }
}

// Level 1 teaches: a new player who taps, waits a moment and holds wins it from at least 7
// of any ten moments 0.2 s apart (the game's own test plays the same in the Game scene).
TEST(ShippedLevelsTest, APressHeldToTheEndWinsTheFirstLevelFromMostMoments) {
    game::LevelDatabase db = game::LevelDatabase::LoadFromAsset();
    db.Init();
    ASSERT_FALSE(db.levels.empty());
    const HeldPressReport held = LevelSolver().HeldPress(db.levels[0]);
    EXPECT_GE(held.worstOfMoments, LevelGenerator::HELD_WIN_MOMENTS);
    // Its first dark part comes after a run of clear rings.
    const auto& rings = db.levels[0].levelPlatformsData;
    for (size_t k = 0; k < 12 && k < rings.size(); ++k)
        for (std::uint8_t b : rings[rings.size() - 1 - k].data) EXPECT_EQ(b, 0) << "ring " << k << " from the top";
}

}  // namespace
