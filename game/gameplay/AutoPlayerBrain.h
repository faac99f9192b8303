#pragma once

#include <vector>

#include "game/gameplay/RingLayout.h"

namespace game {

// The autoplay bot's judgement, apart from the scene so that hand-made towers can test it.
// It sees what a player sees — the dark arcs of the next rings around the ball, how fast the
// tower turns and the combo meter — and decides each frame to press, release or wait. It
// knows the ball's rhythm the way a player learns it: a press probes the ring under the ball
// one descent step later, and every smash probes the next ring one step after that.
class AutoPlayerBrain {
public:
    static constexpr float DESCENT_STEP_SEC = RingLayout::DESCENT_STEP_SEC;
    // Degrees the probe must stay clear of an obstacle beyond its own half width.
    static constexpr float MARGIN_DEG = 2.0f;
    static constexpr float MIN_MARGIN_DEG = 0.25f;
    // With this much clearance a press goes at once instead of waiting for the opening's centre.
    static constexpr float COMFORT_DEG = 8.0f;
    // After a release the descent in flight ends within a step; the next press waits this long.
    static constexpr float SETTLE_SEC = 0.1f;
    // The meter's drain per second assumed until it has been seen draining.
    static constexpr float FALLBACK_DRAIN_PER_SEC = 1.0f;

    // An obstacle arc, in degrees of world azimuth measured from the ball (0 is under it),
    // from fromDeg the positive way round to toDeg.
    struct Arc {
        float fromDeg = 0.0f;
        float toDeg = 0.0f;
    };
    struct Ring {
        std::vector<Arc> obstacles;
    };
    struct Combo {
        bool shown = false;    // the meter is on screen
        bool reached = false;  // the meter has turned to its reached colour
        float fill = 0.0f;
    };
    struct View {
        double timeSec = 0.0;           // game time of the frame seen
        float frameSec = 1.0f / 60.0f;  // length of a frame
        float turnDegPerSec = 0.0f;     // how the tower turns (positive carries arcs the positive way)
        int headRing = 0;               // the ring under the ball; the number drops by one per smash
        const Ring* rings = nullptr;    // from the ring under the ball downwards
        int ringCount = 0;
        Combo combo;
    };
    enum class Action { None, Press, Release };

    // The decision for the frame after the one seen: its input is fed before the ball updates.
    Action Decide(const View& view);
    // Forgets the level: nothing held, nothing learned about this tower's rhythm.
    void Reset();

    bool Holding() const { return holding; }
    int Presses() const { return presses; }
    float MarginDeg() const { return marginDeg; }
    // Presses made without a safe opening after waiting through the tower's turns.
    int Gambles() const { return gambles; }

    // How many degrees the ball's probe stays clear of the ring's nearest obstacle once the
    // tower has turned by turnDeg; negative when it touches one. Large for a ring with none.
    static float Clearance(const Ring& ring, float turnDeg);

private:
    // Whether ring `ring` of the view may be probed at checkSec: clear of obstacles by the
    // margin, or covered by a combo that will still be reached then.
    bool SafeAt(const View& view, int ring, double checkSec, int smashesBefore) const;
    float ClearanceAt(const View& view, int ring, double checkSec) const;
    void Learn(const View& view);

    bool holding = false;
    double pressSec = 0.0;
    double releaseSec = -1.0e9;
    double lastSmashSec = 0.0;
    double waitingSinceSec = -1.0;
    int headAtPress = 0;
    int lastHead = 0;
    bool seenHead = false;
    int presses = 0;
    int gambles = 0;
    bool gambling = false;
    float marginDeg = MARGIN_DEG;

    bool lastShown = false;
    bool lastReached = false;
    float lastFill = 0.0f;
    double lastFillSec = 0.0;
    float fillPerRing = 0.0f;
    float drainPerSec = 0.0f;
    bool fillRoseOnLastSmash = false;
};

}  // namespace game
