/*
 * Replays planned presses against the rings frame by frame to find out whether a run is won or
 * lost. All changing data lives in the SimState passed in, so a caller can copy a state and try
 * different presses from it. Step is the only place where a frame is played out; RunUntil,
 * PlayPress, Settle and Play decide which pointer events it receives. Smash and Die set the
 * outcome, after which Step merely counts frames.
 */
#include "tools/levels/lib/DescentSimulator.h"

#include <algorithm>

namespace levelkit {

// The map is kept by reference and must outlive the simulator, while the rules are copied. The
// combo meter is full at 1, so with comboRequireColums 10 each counted smash adds a tenth.
DescentSimulator::DescentSimulator(const ObstacleMap& obstacleMap, const GameRules& gameRules)
    : map(obstacleMap),
      rules(gameRules),
      comboTimePerDestruct(1.0f / static_cast<float>(gameRules.comboRequireColums)) {}

SimState DescentSimulator::Start() const {
    SimState s;
    s.head = map.Rings() - 1;
    return s;
}

void DescentSimulator::Step(SimState& s, bool press, bool release) const {
    const long long frame = ++s.frame;
    if (s.outcome != Outcome::Playing) return;
    Update(s, press, release);
    // A drop and the next descent step fall due on the same frame. The smash has to run first,
    // because it lowers head; otherwise the step would test the ring that is just breaking.
    if (s.dropping && s.dropEndFrame == frame) {
        s.dropping = false;
        Smash(s);
    }
    if (s.routine == SimState::Routine::Waiting && s.resumeFrame == frame)
        DescentStep(s, frame);
    else if (s.routine == SimState::Routine::Grace)
        GraceStep(s);
}

void DescentSimulator::Update(SimState& s, bool press, bool release) const {
    if (!s.isEnabled) return;
    if (press) {
        if (s.routine != SimState::Routine::None || s.dropping) {
            s.pressDuringDescent = true;
        } else {
            // The streak restarts with each press, so a press straight onto an obstacle gets no
            // grace in DescentStep.
            s.destructInARow = 0;
            s.routine = SimState::Routine::Waiting;
            s.resumeFrame = s.frame + DESCENT_STEP_FRAMES;
            s.mouseDown = true;
            ++s.presses;
        }
    }
    if (release) s.mouseDown = false;
    if (s.isComboEnabled) {
        // While the button is held and the combo is still building, the meter does not drain. Once
        // reached, it drains even when held.
        if (!s.mouseDown || s.isComboReached) s.comboTimer -= FRAME_DT / rules.comboActiveTime;
        if (s.comboTimer <= 0.0f) {
            s.isComboReached = false;
            s.isComboEnabled = false;
            s.destructInARow = 0;
        }
    }
}

void DescentSimulator::Smash(SimState& s) const {
    ++s.smashed;
    ++s.destructInARow;
    --s.head;
    if (s.head < 0) {
        s.outcome = Outcome::Won;
        s.isEnabled = false;
        s.mouseDown = false;
        s.routine = SimState::Routine::None;
        return;
    }
    // The streak already includes this smash: with comboStartColums 3, the fourth ring in a row is
    // the first to fill the meter.
    if (!s.isComboReached && s.destructInARow > rules.comboStartColums) {
        s.isComboEnabled = true;
        s.comboTimer += comboTimePerDestruct;
        if (s.comboTimer >= 1.0f) s.isComboReached = true;
    }
}

void DescentSimulator::DescentStep(SimState& s, long long frame) const {
    // A release takes effect only here, so a drop already under way still smashes its ring.
    if (!s.mouseDown) {
        s.routine = SimState::Routine::None;
        return;
    }
    if (s.head < 0) {
        s.resumeFrame = frame + DESCENT_STEP_FRAMES;
        return;
    }
    const bool obstacle = map.Blocked(s.head, frame);
    if (obstacle && !s.isComboReached) {
        if (s.destructInARow <= 0) {
            Die(s);
            return;
        }
        // The current frame already counts towards the grace time.
        s.graceTimer = GRACE_TIME - FRAME_DT;
        s.routine = SimState::Routine::Grace;  // mouseDown is still true here: wait one frame
        return;
    }
    s.dropping = true;
    s.dropEndFrame = frame + DESCENT_STEP_FRAMES;
    s.resumeFrame = frame + DESCENT_STEP_FRAMES;
}

void DescentSimulator::GraceStep(SimState& s) const {
    // Tested before the release, so lifting on the frame where the timer is found used up comes
    // too late.
    if (!(s.graceTimer > 0.0f)) {
        Die(s);
        return;
    }
    s.graceTimer -= FRAME_DT;
    if (!s.mouseDown) s.routine = SimState::Routine::None;  // lifted in time: the ball stands above the obstacle
}

void DescentSimulator::Die(SimState& s) const {
    s.outcome = Outcome::Died;
    s.deathRing = s.head;
    s.isEnabled = false;
    s.mouseDown = false;
    s.routine = SimState::Routine::None;
}

void DescentSimulator::RunUntil(SimState& state, long long frame) const {
    while (state.frame < frame && state.outcome == Outcome::Playing) Step(state, false, false);
    // After the end of a run only the frame count would change, so it jumps ahead.
    if (state.frame < frame) state.frame = frame;
}

bool DescentSimulator::PlayPress(SimState& s, const Press& press, long long maxFramesAfter) const {
    if (press.pressFrame <= s.frame) {
        s.pressDuringDescent = true;  // out of order: a plan must move forward in time
        return false;
    }
    // Stops one frame short, because the Step that carries the press must itself run pressFrame.
    RunUntil(s, press.pressFrame - 1);
    if (s.outcome != Outcome::Playing) return false;
    const bool sameFrame = press.releaseFrame == press.pressFrame;
    Step(s, true, sameFrame);
    if (s.pressDuringDescent) return false;
    if (press.releaseFrame == Press::RELEASE_NEVER) {
        // However long the tower, a held ball ends the run within a few frames a ring.
        const long long limit = s.frame + maxFramesAfter + HeldDescentFrames(s.head);
        while (s.outcome == Outcome::Playing && s.frame < limit) Step(s, false, false);
        return false;
    }
    if (!sameFrame) {
        RunUntil(s, press.releaseFrame - 1);
        if (s.outcome != Outcome::Playing) return false;
        Step(s, false, true);
    }
    return true;
}

void DescentSimulator::Settle(SimState& s, long long maxFramesAfter) const {
    // The limit ends the wait even if the ball is still held or moving.
    const long long limit = s.frame + maxFramesAfter;
    while (s.outcome == Outcome::Playing && !s.Standing() && s.frame < limit) Step(s, false, false);
}

SimState DescentSimulator::Play(const std::vector<Press>& plan, long long maxFramesAfter) const {
    SimState s = Start();
    for (const Press& press : plan)
        if (!PlayPress(s, press, maxFramesAfter)) return s;
    Settle(s, maxFramesAfter);
    return s;
}

}  // namespace levelkit
