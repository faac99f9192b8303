#pragma once

#include <string>
#include <vector>

#include "game/gameplay/Level.h"
#include "tools/levels/lib/DescentSimulator.h"
#include "tools/levels/lib/GameRules.h"

namespace levelkit {

// What the solver found for one level.
struct LevelReport {
    bool winnable = false;    // a plan was found and replayed to the win
    bool exhaustive = true;   // an unwinnable verdict searched every plan of the model (else it gave up)
    bool needsCombo = false;  // no plan that ignores the combo exists
    int rings = 0;
    int parts = 0;
    double obstacleShare = 0.0;
    int undecidedParts = 0;
    int blockedRing = -1;  // unwinnable: the ring under the ball that no press gets past
    int minPresses = 0;    // fewest presses (of the found plan when the combo is needed)
    // The narrowest press window of the most forgiving plan: the plan whose narrowest window is widest.
    int tightestWindowFrames = 0;
    double difficulty = 0.0;  // sum over the presses of the easiest plan of PressCost(window)
    std::vector<Press> plan;  // the witness, the easiest plan: replaying it in DescentSimulator wins
    // Seconds from the plan's first press to the win, as replayed: how long the level plays
    // for someone who presses as soon as each window opens.
    double playSeconds = 0.0;

    double TightestWindowMs() const { return FramesToMs(tightestWindowFrames); }
};

// A new player's first try: tap to play, wait a moment, then hold to the end (the combo
// included). Played from every press phase of the tower's turn.
struct HeldPressReport {
    static constexpr int MOMENTS = 10;        // starting moments of one try...
    static constexpr int MOMENT_FRAMES = 12;  // ...0.2 s apart
    std::vector<bool> wins;                   // [phase]: a press at that frame of the turn, held, wins
    double winShare = 0.0;                    // share of the phases that win
    // The fewest wins among MOMENTS presses MOMENT_FRAMES apart, whichever moment the first is.
    int worstOfMoments = 0;
};

struct SolverOptions {
    GameRules rules;
    // Press simulations the combo search may spend before it gives up (about 0.1 s of work).
    long long comboSearchBudget = 1000000;
};

// Proves levels winnable by search over press and release frames in the frame model of
// DescentSimulator. First without the combo (obstacles always kill): the ball standing still
// is safe, so only the ring under the ball matters between presses and a dynamic programme
// over the rings finds the fewest presses, the widest windows and the easiest plan. A level
// that needs the combo gets a depth-first search over exact states (meter included). Either
// way the plan is replayed from the start in the simulator, and only a replayed win counts.
class LevelSolver {
public:
    explicit LevelSolver(SolverOptions options = {});

    LevelReport Solve(const game::Level& level) const;
    HeldPressReport HeldPress(const game::Level& level) const;

    // Cost of one press whose window is `frames` wide; the difficulty score sums these.
    static double PressCost(int windowFrames);

private:
    SolverOptions options;
};

}  // namespace levelkit
