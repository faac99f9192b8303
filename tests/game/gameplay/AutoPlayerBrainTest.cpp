#include "game/gameplay/AutoPlayerBrain.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/gameplay/RingLayout.h"

namespace {

using game::AutoPlayerBrain;
using Action = AutoPlayerBrain::Action;
using Arc = AutoPlayerBrain::Arc;
using Ring = AutoPlayerBrain::Ring;

constexpr double FRAME_SEC = 1.0 / 60.0;
constexpr int STEP_FRAMES = 3;
const float HALF = game::RingLayout::ProbeHalfWidthDeg();

Ring Clear() { return {}; }
// Closed everywhere but an opening from openFromDeg to openToDeg (ring frame).
Ring OpenOnly(float openFromDeg, float openToDeg) { return {{{openToDeg, openFromDeg + 360.0f}}}; }
Ring Closed() { return {{{0.0f, 360.0f}}}; }

// A hand-made tower turning at turnDegPerSec with the ball's rhythm as the game runs it: a
// press probes the ring under the ball three frames later, a free probe drops onto it and
// smashes it three frames after that, probing the next ring in the same frame. An obstacle
// under the probe kills unless the combo (2 rings of run-up, 20 to fill, 2.5 s to drain) is
// reached. The grace rule is left out: the bot must never need it.
class BotOnTower {
public:
    BotOnTower(std::vector<Ring> ringsFromTop, float turnDegPerSec)
        : rings(std::move(ringsFromTop)), turn(turnDegPerSec) {}

    // Runs frames until the win, a death or maxFrames.
    void Run(long long maxFrames) {
        while (!won && !died && frame < maxFrames) Frame();
    }

    void Frame() {
        const Action action = brain.Decide(See());
        ++frame;
        actions.push_back(action);
        if (action == Action::Press && !routine && !dropping) {
            routine = true;
            row = 0;
            resume = frame + STEP_FRAMES;
        }
        if (action == Action::Press) held = true;
        if (action == Action::Release) held = false;
        if (comboEnabled && (!held || comboReached)) {
            comboTimer -= static_cast<float>(FRAME_SEC) / 2.5f;
            if (comboTimer <= 0.0f) comboEnabled = comboReached = false;
        }
        if (dropping && dropEnd == frame) Smash();
        if (routine && resume == frame && !won) Probe();
    }

    float TowerTurnDeg(long long atFrame) const { return turn * static_cast<float>(atFrame * FRAME_SEC); }

    AutoPlayerBrain brain;
    std::vector<Ring> rings;
    float turn;
    long long frame = 0;
    int head = 0;
    bool won = false, died = false, held = false;
    std::vector<Action> actions;
    std::vector<long long> probeFrames;

private:
    AutoPlayerBrain::View See() {
        seen.clear();
        for (size_t i = static_cast<size_t>(head); i < rings.size() && seen.size() < 8; ++i) {
            Ring r;
            for (const Arc& a : rings[i].obstacles)
                r.obstacles.push_back({a.fromDeg + TowerTurnDeg(frame), a.toDeg + TowerTurnDeg(frame)});
            seen.push_back(r);
        }
        AutoPlayerBrain::View v;
        v.timeSec = static_cast<double>(frame) * FRAME_SEC;
        v.frameSec = static_cast<float>(FRAME_SEC);
        v.turnDegPerSec = turn;
        v.headRing = static_cast<int>(rings.size()) - head;
        v.rings = seen.data();
        v.ringCount = static_cast<int>(seen.size());
        v.combo = {comboEnabled, comboReached, comboReached && comboTimer > 1.0f ? 1.0f : comboTimer};
        return v;
    }

    void Probe() {
        probeFrames.push_back(frame);
        if (!held) {
            routine = false;
            return;
        }
        if (AutoPlayerBrain::Clearance(rings[static_cast<size_t>(head)], TowerTurnDeg(frame)) < 0.0f && !comboReached) {
            died = true;
            return;
        }
        dropping = true;
        dropEnd = frame + STEP_FRAMES;
        resume = frame + STEP_FRAMES;
    }

    void Smash() {
        dropping = false;
        ++head;
        ++row;
        if (head == static_cast<int>(rings.size())) {
            won = true;
            return;
        }
        if (!comboReached && row > 2) {
            comboEnabled = true;
            comboTimer += 1.0f / 20.0f;
            if (comboTimer >= 1.0f) comboReached = true;
        }
    }

    std::vector<Ring> seen;
    bool routine = false, dropping = false;
    long long resume = 0, dropEnd = 0;
    int row = 0;
    bool comboEnabled = false, comboReached = false;
    float comboTimer = 0.0f;
};

int Count(const std::vector<Action>& actions, Action which) {
    int n = 0;
    for (Action a : actions) n += a == which ? 1 : 0;
    return n;
}

TEST(AutoPlayerBrainTest, ClearanceIsTheDistanceFromTheProbeToTheNearestObstacle) {
    struct Case {
        Ring ring;
        float turnDeg;
        float clearance;
    };
    const Case cases[] = {
        {Clear(), 0.0f, 180.0f - HALF},
        {{{{10.0f, 50.0f}}}, 0.0f, 10.0f - HALF},
        {{{{10.0f, 50.0f}}}, 300.0f, 10.0f - HALF},   // now 310..350: ten degrees short of the ball
        {{{{10.0f, 50.0f}}}, -20.0f, -10.0f - HALF},  // over the ball, ten degrees deep
        {{{{350.0f, 10.0f}}}, 0.0f, -10.0f - HALF},   // an arc written across zero
        {{{{20.0f, 40.0f}, {300.0f, 345.0f}}}, 0.0f, 15.0f - HALF},
        {{{{0.0f, 10.0f}}}, 0.0f, -HALF},  // starting right at the ball
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AutoPlayerBrain::Clearance(c.ring, c.turnDeg), c.clearance, 1e-3f) << c.turnDeg;
    EXPECT_LT(AutoPlayerBrain::Clearance(Closed(), 123.0f), 0.0f);
}

TEST(AutoPlayerBrainTest, WaitsForTheOpeningAndPressesWhenItIsUnderTheBall) {
    // The opening 60..100 turns away first; it is back over the ball when the tower has
    // turned 260..300 degrees, 4.33 s to 5 s in.
    BotOnTower tower({OpenOnly(60.0f, 100.0f), Clear()}, 60.0f);
    tower.Run(600);
    EXPECT_TRUE(tower.won);
    EXPECT_FALSE(tower.died);
    ASSERT_FALSE(tower.probeFrames.empty());
    const double firstProbeSec = static_cast<double>(tower.probeFrames.front()) * FRAME_SEC;
    EXPECT_GT(firstProbeSec, 4.33);
    EXPECT_LT(firstProbeSec, 5.0);
    // With room to spare, not on the opening's edge.
    EXPECT_GE(AutoPlayerBrain::Clearance(tower.rings[0], tower.TowerTurnDeg(tower.probeFrames.front())),
              AutoPlayerBrain::COMFORT_DEG - 0.01f);
}

TEST(AutoPlayerBrainTest, HoldsThroughClearRingsInOnePress) {
    BotOnTower tower(std::vector<Ring>(15, Clear()), 60.0f);
    tower.Run(600);
    EXPECT_TRUE(tower.won);
    EXPECT_EQ(Count(tower.actions, Action::Press), 1);
    EXPECT_EQ(Count(tower.actions, Action::Release), 0);
    // First ring 0.1 s after the press, then one every 0.05 s.
    EXPECT_LE(tower.frame, 1 + 6 + 14 * 3);
}

TEST(AutoPlayerBrainTest, ReleasesBeforeAnObstacleAndWaitsOnIt) {
    struct Case {
        const char* name;
        float turnDegPerSec;
    };
    const Case cases[] = {{"turning forwards", 60.0f}, {"turning backwards", -60.0f}, {"turning slowly", 20.0f}};
    for (const Case& c : cases) {
        // Three clear rings, then one closed but for 40 degrees that start far from the ball.
        BotOnTower tower({Clear(), Clear(), Clear(), OpenOnly(150.0f, 190.0f), Clear(), Clear()}, c.turnDegPerSec);
        tower.Run(60 * 40);
        EXPECT_TRUE(tower.won) << c.name;
        EXPECT_FALSE(tower.died) << c.name;
        EXPECT_GE(Count(tower.actions, Action::Press), 2) << c.name;
        EXPECT_GE(Count(tower.actions, Action::Release), 1) << c.name;
    }
}

TEST(AutoPlayerBrainTest, RidesAReachedComboThroughClosedRings) {
    // 25 clear rings fill the meter (reached on the 22nd smash of one press); the closed rings
    // below can only be smashed by the combo, so letting go would strand the ball.
    std::vector<Ring> rings(25, Clear());
    rings.push_back(Closed());
    rings.push_back(Closed());
    for (int i = 0; i < 5; ++i) rings.push_back(Clear());
    BotOnTower tower(rings, 60.0f);
    tower.Run(60 * 20);
    EXPECT_TRUE(tower.won);
    EXPECT_EQ(Count(tower.actions, Action::Press), 1);
}

TEST(AutoPlayerBrainTest, LetsGoWhenTheComboWillHaveRunOutAtTheProbe) {
    struct Case {
        float fillAtProbe;
        bool holds;
    };
    const Case cases[] = {{0.9f, true}, {0.2f, true}, {0.005f, false}};
    for (const Case& c : cases) {
        AutoPlayerBrain brain;
        std::vector<Ring> rings = {Clear(), Closed()};
        AutoPlayerBrain::View v;
        v.frameSec = static_cast<float>(FRAME_SEC);
        v.turnDegPerSec = 60.0f;
        v.headRing = 10;
        v.rings = rings.data();
        v.ringCount = 2;
        v.combo = {true, true, 1.0f};
        ASSERT_EQ(brain.Decide(v), Action::Press);
        // The press goes in at frame 1: the clear ring is probed at frame 4, the closed one at
        // frame 7. The reached meter drains 0.4 a second and shows fillAtProbe at frame 7.
        std::vector<Action> decided;
        for (int f = 1; f <= 6; ++f) {
            v.timeSec = f * FRAME_SEC;
            v.combo.fill = c.fillAtProbe + static_cast<float>((7 - f) * FRAME_SEC * 0.4);
            decided.push_back(brain.Decide(v));
        }
        for (int f = 1; f <= 6; ++f) {
            const Action expected = !c.holds && f == 4 ? Action::Release : Action::None;
            EXPECT_EQ(decided[static_cast<size_t>(f - 1)], expected) << c.fillAtProbe << " frame " << f;
        }
    }
}

TEST(AutoPlayerBrainTest, TakesAChanceOnlyAfterWaitingThroughTurnsWithoutAnOpening) {
    BotOnTower tower({Closed(), Clear()}, 60.0f);
    tower.Run(60 * 60);
    EXPECT_TRUE(tower.died);
    EXPECT_EQ(tower.brain.Gambles(), 1);
    // Four turns of 6 s: the margin halved three times, then the press.
    EXPECT_GT(static_cast<double>(tower.frame) * FRAME_SEC, 4 * 6.0);
}

}  // namespace
