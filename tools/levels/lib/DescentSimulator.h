#pragma once

#include <cstdint>
#include <vector>

#include "tools/levels/lib/GameRules.h"
#include "tools/levels/lib/ObstacleMap.h"

namespace levelkit {

// One press of a plan: the frame the pointer goes down and the frame it comes up again
// (RELEASE_NEVER holds it to the end of the level).
struct Press {
    static constexpr long long RELEASE_NEVER = -1;
    long long pressFrame = 0;
    long long releaseFrame = RELEASE_NEVER;
    bool operator==(const Press&) const = default;
};

enum class Outcome : std::uint8_t { Playing, Won, Died };

// Everything the ball controller and the tower keep that decides a run, after some frame.
struct SimState {
    enum class Routine : std::uint8_t { None, Waiting, Grace };

    long long frame = 0;  // the last frame run; frame 0 is the moment play starts
    int head = -1;        // the ring under the ball; -1 once every ring is smashed
    bool mouseDown = false;
    bool isEnabled = true;
    int destructInARow = 0;
    float comboTimer = 0.0f;
    bool isComboEnabled = false;
    bool isComboReached = false;

    Routine routine = Routine::None;
    long long resumeFrame = 0;  // a waiting routine goes on in phase 6 of this frame
    float graceTimer = 0.0f;
    bool dropping = false;
    long long dropEndFrame = 0;  // the drop's smash runs in phase 5 of this frame

    Outcome outcome = Outcome::Playing;
    int deathRing = -1;
    int smashed = 0;
    int presses = 0;
    bool pressDuringDescent = false;  // a plan pressed while a descent was still running

    // Standing still: no descent running, nothing in the air, the run goes on.
    bool Standing() const { return outcome == Outcome::Playing && routine == Routine::None && !dropping && !mouseDown; }
};

// The descent routine, grace rule, smash step and combo meter of the ball, one 60 Hz frame at
// a time in the frame order of the runtime: pointer events and the ball's Update (phase 4),
// then tween completions (5), then timed routines (6). Presses are only accepted while no
// descent runs; a plan that presses earlier is marked, since the game runs one descent at a time.
class DescentSimulator {
public:
    DescentSimulator(const ObstacleMap& map, const GameRules& rules);

    // The ball on the top ring, the game started, nothing held.
    SimState Start() const;
    void Step(SimState& state, bool press, bool release) const;
    // Frames with no pointer event until `frame` has run.
    void RunUntil(SimState& state, long long frame) const;
    // Plays a whole plan from the start; stops at the win, at a death, or when the plan is out
    // of presses and the ball stands (or after maxFramesAfter frames without an event).
    SimState Play(const std::vector<Press>& plan, long long maxFramesAfter = 10 * FRAMES_PER_TURN) const;
    // Play's steps: one press of a plan (false once play stops there: a death, the win, a
    // press held to the end, a press out of order), and the wait for the last descent.
    bool PlayPress(SimState& state, const Press& press, long long maxFramesAfter = 10 * FRAMES_PER_TURN) const;
    void Settle(SimState& state, long long maxFramesAfter = 10 * FRAMES_PER_TURN) const;
    // The most frames a ball held down from ring `head` runs before it wins or dies: a ring
    // every descent step, and two more steps for the grace and the last smash.
    static long long HeldDescentFrames(int head) { return static_cast<long long>(DESCENT_STEP_FRAMES) * (head + 3); }

    const ObstacleMap& Map() const { return map; }
    const GameRules& Rules() const { return rules; }

private:
    void Update(SimState& s, bool press, bool release) const;
    void Smash(SimState& s) const;
    void DescentStep(SimState& s, long long frame) const;
    void GraceStep(SimState& s) const;
    void Die(SimState& s) const;

    const ObstacleMap& map;
    GameRules rules;
    float comboTimePerDestruct;
};

}  // namespace levelkit
