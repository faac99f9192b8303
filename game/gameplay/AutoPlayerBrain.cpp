#include "game/gameplay/AutoPlayerBrain.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/RingLayout.h"

namespace game {

namespace {
constexpr float NO_OBSTACLE_DEG = 180.0f;
constexpr float FULL_TURN_DEG = 360.0f;
constexpr double STILL_TOWER_TURN_SEC = 6.0;
constexpr double STALL_SLACK_SEC = 0.5;
}  // namespace

void AutoPlayerBrain::Reset() { *this = AutoPlayerBrain(); }

float AutoPlayerBrain::Clearance(const Ring& ring, float turnDeg) {
    float nearest = NO_OBSTACLE_DEG;
    for (const Arc& arc : ring.obstacles) {
        float span = arc.toDeg - arc.fromDeg;
        if (span < 0.0f) span += FULL_TURN_DEG;
        if (span >= FULL_TURN_DEG) return -NO_OBSTACLE_DEG;
        const float start = RingLayout::WrapDeg(arc.fromDeg + turnDeg);
        const float end = start + span;
        // An arc over the ball counts by how deep the ball sits in it.
        const float distance = end >= FULL_TURN_DEG ? -std::min(FULL_TURN_DEG - start, end - FULL_TURN_DEG)
                                                    : std::min(start, FULL_TURN_DEG - end);
        nearest = std::min(nearest, distance);
    }
    return nearest - RingLayout::ProbeHalfWidthDeg();
}

float AutoPlayerBrain::ClearanceAt(const View& view, int ring, double checkSec) const {
    const double aheadSec = checkSec - view.timeSec;
    return Clearance(view.rings[ring], static_cast<float>(view.turnDegPerSec * aheadSec));
}

bool AutoPlayerBrain::SafeAt(const View& view, int ring, double checkSec, int smashesBefore) const {
    if (ClearanceAt(view, ring, checkSec) >= marginDeg) return true;
    if (!view.combo.shown) return false;
    if (view.combo.reached) {
        // The meter drains in the ball's update, before the probe of the same frame.
        const double drain = drainPerSec > 0.0f ? drainPerSec : FALLBACK_DRAIN_PER_SEC;
        const double fillThen = view.combo.fill - drain * (checkSec - view.timeSec);
        return fillThen > 2.0 * drain * view.frameSec;
    }
    // Filling: each smash of this press so far has raised the meter by the same step.
    if (!fillRoseOnLastSmash || fillPerRing <= 0.0f || smashesBefore <= 0) return false;
    return view.combo.fill + static_cast<float>(smashesBefore) * fillPerRing >= 1.0f - 1.0e-4f;
}

void AutoPlayerBrain::Learn(const View& view) {
    const int smashes = seenHead ? lastHead - view.headRing : 0;
    if (smashes > 0) lastSmashSec = view.timeSec;
    const Combo& combo = view.combo;
    if (!combo.shown) {
        fillRoseOnLastSmash = false;
    } else if (!combo.reached && smashes > 0) {
        if (lastShown && !lastReached && combo.fill > lastFill)
            fillPerRing = (combo.fill - lastFill) / static_cast<float>(smashes);
        fillRoseOnLastSmash = !lastShown || combo.fill > lastFill;
    } else if (combo.reached && lastReached && lastShown && combo.fill < lastFill && view.timeSec > lastFillSec) {
        drainPerSec = static_cast<float>((lastFill - combo.fill) / (view.timeSec - lastFillSec));
    }
    lastShown = combo.shown;
    lastReached = combo.reached;
    lastFill = combo.fill;
    lastFillSec = view.timeSec;
    lastHead = view.headRing;
    seenHead = true;
}

AutoPlayerBrain::Action AutoPlayerBrain::Decide(const View& view) {
    Learn(view);
    const double frameSec = view.frameSec > 0.0f ? view.frameSec : 1.0 / 60.0;
    const double nextFrameSec = view.timeSec + frameSec;

    if (holding) {
        // The next probe: the ring under the ball one step after the press, then the ring
        // below it one step after each smash.
        const int smashed = headAtPress - view.headRing;
        int ring = 1;
        double checkSec = lastSmashSec + DESCENT_STEP_SEC;
        if (smashed <= 0) {
            const double firstSec = pressSec + DESCENT_STEP_SEC;
            const bool firstDone = view.timeSec >= firstSec - 0.5 * frameSec;
            ring = firstDone ? 1 : 0;
            checkSec = firstDone ? firstSec + DESCENT_STEP_SEC : firstSec;
        }
        if (ring >= view.ringCount || SafeAt(view, ring, checkSec, ring)) return Action::None;
        // A chance once taken is seen through to its first probe.
        if (gambling && ring == 0) return Action::None;
        holding = false;
        gambling = false;
        releaseSec = nextFrameSec;
        waitingSinceSec = nextFrameSec;
        marginDeg = MARGIN_DEG;
        return Action::Release;
    }

    if (view.ringCount <= 0 || nextFrameSec < releaseSec + SETTLE_SEC) return Action::None;
    if (waitingSinceSec < 0.0) waitingSinceSec = nextFrameSec;
    const double checkSec = nextFrameSec + DESCENT_STEP_SEC;
    bool press = false;
    if (SafeAt(view, 0, checkSec, 0)) {
        // Wait for the opening's centre unless there is room to spare already.
        const float now = ClearanceAt(view, 0, checkSec);
        const float later = ClearanceAt(view, 0, checkSec + frameSec);
        press = now < marginDeg || now >= COMFORT_DEG || later <= now;
    }
    if (!press) {
        // No opening has come round in a whole turn: look closer, then take a chance.
        const double turnSec =
            std::fabs(view.turnDegPerSec) > 1.0f ? FULL_TURN_DEG / std::fabs(view.turnDegPerSec) : STILL_TOWER_TURN_SEC;
        if (nextFrameSec - waitingSinceSec > turnSec + STALL_SLACK_SEC) {
            if (marginDeg > MIN_MARGIN_DEG) {
                marginDeg = std::max(MIN_MARGIN_DEG, marginDeg * 0.5f);
                waitingSinceSec = nextFrameSec;
            } else {
                press = true;
                gambling = true;
                ++gambles;
            }
        }
    }
    if (!press) return Action::None;
    holding = true;
    pressSec = nextFrameSec;
    headAtPress = view.headRing;
    waitingSinceSec = -1.0;
    fillRoseOnLastSmash = false;
    ++presses;
    return Action::Press;
}

}  // namespace game
