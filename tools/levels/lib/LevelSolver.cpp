#include "tools/levels/lib/LevelSolver.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <limits>
#include <unordered_set>

#include "tools/levels/lib/ObstacleMap.h"

namespace levelkit {

namespace {

constexpr int INF = INT_MAX / 4;
// A press whose window spans this many frames is no timing task at all.
constexpr int COMFORT_FRAMES = 15;

struct Run {
    int length = 0;  // frames of press phase, FRAMES_PER_TURN when every phase works
    int start = 0;   // first phase of the run
};

// Without the combo a standing ball is safe whatever turns under it, so the state between
// presses is just the ring under the ball: any press phase can be waited for.
class NoComboTables {
public:
    NoComboTables(const ObstacleMap& map) : rings(map.Rings()) {
        // reach[h][phase]: rings smashed in a row by a press at that phase of the turn, ring h first.
        reach.assign(static_cast<size_t>(rings) * FRAMES_PER_TURN, 0);
        for (int h = 0; h < rings; ++h) {
            for (int phase = 0; phase < FRAMES_PER_TURN; ++phase) {
                const int probe = (phase + DESCENT_STEP_FRAMES) % FRAMES_PER_TURN;
                if (map.Blocked(h, probe)) continue;
                Reach(h, phase) = 1 + (h > 0 ? Reach(h - 1, probe) : 0);
            }
        }
        best.resize(static_cast<size_t>(rings));
        for (int h = 0; h < rings; ++h) {
            int most = 0;
            for (int phase = 0; phase < FRAMES_PER_TURN; ++phase) most = std::max(most, Reach(h, phase));
            best[static_cast<size_t>(h)].assign(static_cast<size_t>(most) + 1, Run{});
            for (int m = 1; m <= most; ++m) best[static_cast<size_t>(h)][static_cast<size_t>(m)] = WidestRun(h, m);
        }
        Solve();
    }

    bool Winnable(int head) const { return head < 0 || presses[Index(head)] < INF; }
    int Presses(int head) const { return presses[Index(head)]; }
    int Robust(int head) const { return robust[Index(head)]; }
    double Effort(int head) const { return effort[Index(head)]; }
    int EasiestChoice(int head) const { return effortChoice[Index(head)]; }
    const Run& BestRun(int head, int m) const { return best[static_cast<size_t>(head)][static_cast<size_t>(m)]; }

    // The lowest ring some plan reaches from the top, or -1 when the bottom is reached.
    int LowestReached() const {
        std::vector<char> reached(static_cast<size_t>(rings) + 1, 0);
        reached[Index(rings - 1)] = 1;
        int lowest = rings - 1;
        for (int h = rings - 1; h >= 0; --h) {
            if (!reached[Index(h)]) continue;
            lowest = std::min(lowest, h);
            for (size_t m = 1; m < best[static_cast<size_t>(h)].size(); ++m) {
                if (best[static_cast<size_t>(h)][m].length == 0) continue;
                const int next = h - static_cast<int>(m);
                if (next < 0) return -1;
                reached[Index(next)] = 1;
            }
        }
        return lowest;
    }

private:
    int& Reach(int h, int phase) { return reach[static_cast<size_t>(h) * FRAMES_PER_TURN + static_cast<size_t>(phase)]; }
    static size_t Index(int head) { return static_cast<size_t>(head + 1); }

    Run WidestRun(int h, int m) {
        auto ok = [&](int phase) { return Reach(h, phase % FRAMES_PER_TURN) >= m; };
        int firstBad = -1;
        for (int phase = 0; phase < FRAMES_PER_TURN && firstBad < 0; ++phase)
            if (!ok(phase)) firstBad = phase;
        if (firstBad < 0) return {FRAMES_PER_TURN, 0};
        Run widest;
        int length = 0;
        // Walk one full turn starting just after a bad phase, so runs never wrap.
        for (int k = 1; k <= FRAMES_PER_TURN; ++k) {
            const int phase = (firstBad + k) % FRAMES_PER_TURN;
            if (ok(phase)) {
                ++length;
                if (length > widest.length) widest = {length, (phase - length + 1 + FRAMES_PER_TURN) % FRAMES_PER_TURN};
            } else {
                length = 0;
            }
        }
        return widest;
    }

    void Solve() {
        const size_t n = static_cast<size_t>(rings) + 1;
        presses.assign(n, INF);
        robust.assign(n, 0);
        effort.assign(n, std::numeric_limits<double>::infinity());
        effortChoice.assign(n, 0);
        presses[0] = 0;
        robust[0] = INF;
        effort[0] = 0.0;
        for (int h = 0; h < rings; ++h) {
            const size_t i = Index(h);
            for (size_t m = 1; m < best[static_cast<size_t>(h)].size(); ++m) {
                const int window = best[static_cast<size_t>(h)][m].length;
                if (window == 0) continue;
                const size_t next = Index(h - static_cast<int>(m));
                if (presses[next] >= INF) continue;
                presses[i] = std::min(presses[i], 1 + presses[next]);
                const double cost = LevelSolver::PressCost(window) + effort[next];
                if (cost < effort[i] - 1e-9) {
                    effort[i] = cost;
                    effortChoice[i] = static_cast<int>(m);
                }
                robust[i] = std::max(robust[i], std::min(window, robust[next]));
            }
        }
    }

    int rings;
    std::vector<int> reach;
    std::vector<std::vector<Run>> best;  // [h][m]: the widest run of phases that smash m rings from h
    std::vector<int> presses, robust, effortChoice;
    std::vector<double> effort;
};

// The first frame after `after` whose phase lies in the run, kept away from its edges.
long long PressFrameIn(const Run& run, long long after) {
    const int inset = std::min(COMFORT_FRAMES / 2 + 1, (run.length - 1) / 2);
    const long long from = after + 1;
    for (long long f = from; f < from + FRAMES_PER_TURN; ++f) {
        if (run.length >= FRAMES_PER_TURN) return f;
        const int offset = static_cast<int>(((f % FRAMES_PER_TURN) - run.start + FRAMES_PER_TURN) % FRAMES_PER_TURN);
        if (offset >= inset && offset < run.length - inset) return f;
    }
    return from;
}

// The easiest no-combo plan from a standing ball on `head` after frame `frame`.
void AppendNoComboPlan(const NoComboTables& tables, int head, long long frame, std::vector<Press>& plan) {
    while (head >= 0) {
        const int m = tables.EasiestChoice(head);
        const long long press = PressFrameIn(tables.BestRun(head, m), frame);
        const bool last = head - m < 0;
        const long long release = last ? Press::RELEASE_NEVER : press + DESCENT_STEP_FRAMES * (m + 1);
        plan.push_back({press, release});
        frame = release;
        head -= m;
    }
}

// Depth-first search over exact states for levels that need the combo.
class ComboSearch {
public:
    ComboSearch(const DescentSimulator& simulator, const NoComboTables& noCombo, long long budget)
        : sim(simulator), tables(noCombo), budgetLeft(budget) {}

    bool Search(const SimState& state, std::vector<Press>& plan) {
        lowest = std::min(lowest, state.head);
        if (tables.Winnable(state.head)) {
            AppendNoComboPlan(tables, state.head, state.frame, plan);
            return true;
        }
        const std::uint64_t key = Key(state);
        if (failed.count(key)) return false;
        if (budgetLeft <= 0) {
            exhausted = true;
            return false;
        }
        std::vector<Child> children;
        std::unordered_set<std::uint64_t> seen;
        if (!state.isComboEnabled) {
            // Nothing changes while the ball stands with the meter off: every phase can be waited for.
            for (int phase = 0; phase < FRAMES_PER_TURN; ++phase) {
                SimState x = state;
                long long press = state.frame + 1;
                while (press % FRAMES_PER_TURN != phase) ++press;
                x.frame = press - 1;
                Expand(x, children, seen);
            }
        } else {
            SimState wait = state;
            while (wait.isComboEnabled && wait.outcome == Outcome::Playing) {
                Expand(wait, children, seen);
                sim.Step(wait, false, false);
            }
            children.push_back({wait, Press{-1, -1}});
        }
        std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
            if ((a.end.outcome == Outcome::Won) != (b.end.outcome == Outcome::Won)) return a.end.outcome == Outcome::Won;
            if (a.end.head != b.end.head) return a.end.head < b.end.head;
            if (a.end.isComboReached != b.end.isComboReached) return a.end.isComboReached;
            return a.end.comboTimer > b.end.comboTimer;
        });
        for (const Child& child : children) {
            const bool realPress = child.press.pressFrame >= 0;
            if (realPress) plan.push_back(child.press);
            if (child.end.outcome == Outcome::Won) return true;
            if (Search(child.end, plan)) return true;
            if (realPress) plan.pop_back();
        }
        failed.insert(key);
        return false;
    }

    int Lowest() const { return lowest; }
    bool Exhausted() const { return exhausted; }

private:
    struct Child {
        SimState end;
        Press press;
    };

    static std::uint64_t Key(const SimState& s) {
        const std::uint64_t phase = s.isComboEnabled ? static_cast<std::uint64_t>(s.frame % FRAMES_PER_TURN) + 1 : 0;
        return (static_cast<std::uint64_t>(s.head & 0xFFFF) << 44) | (phase << 34) |
               (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(s.comboTimer)) << 2) |
               (s.isComboEnabled ? 2u : 0u) | (s.isComboReached ? 1u : 0u);
    }

    // Every way one press from this standing state can end (x has run up to the frame before the press).
    void Expand(const SimState& x, std::vector<Child>& children, std::unordered_set<std::uint64_t>& seen) {
        --budgetLeft;
        SimState held = x;
        const long long press = x.frame + 1;
        sim.Step(held, true, false);
        for (int j = 0;; ++j) {
            const long long probe = press + static_cast<long long>(DESCENT_STEP_FRAMES) * (j + 1);
            sim.RunUntil(held, probe - 1);
            if (held.outcome != Outcome::Playing) break;
            if (j >= 1) {
                SimState released = held;
                sim.Step(released, false, true);
                if (released.outcome != Outcome::Died && seen.insert(Key(released)).second)
                    children.push_back({released, Press{press, probe}});
                if (released.outcome == Outcome::Won) break;
            }
            sim.Step(held, false, false);
            if (held.outcome == Outcome::Won) {
                children.push_back({held, Press{press, Press::RELEASE_NEVER}});
                break;
            }
            if (held.outcome == Outcome::Died || held.routine == SimState::Routine::Grace) break;
        }
    }

    const DescentSimulator& sim;
    const NoComboTables& tables;
    long long budgetLeft;
    bool exhausted = false;
    int lowest = INT_MAX;
    std::unordered_set<std::uint64_t> failed;
};

// The widest run of press frames around plan[index] that smash the same rings, found by replay.
int ReplayWindow(const DescentSimulator& sim, const std::vector<Press>& plan, size_t index) {
    std::vector<Press> before(plan.begin(), plan.begin() + static_cast<long>(index));
    SimState standing = sim.Play(before);
    const SimState target = sim.Play(std::vector<Press>(plan.begin(), plan.begin() + static_cast<long>(index) + 1));
    const Press& press = plan[index];
    const long long held = press.releaseFrame == Press::RELEASE_NEVER ? -1 : press.releaseFrame - press.pressFrame;
    auto works = [&](long long frame) {
        if (frame <= standing.frame) return false;
        SimState s = standing;
        sim.RunUntil(s, frame - 1);
        sim.Step(s, true, held == 0);
        if (held > 0) {
            sim.RunUntil(s, frame + held - 1);
            if (s.outcome == Outcome::Playing) sim.Step(s, false, true);
        }
        for (int k = 0; k < 2 * DESCENT_STEP_FRAMES && s.outcome == Outcome::Playing && !s.Standing(); ++k)
            sim.Step(s, false, false);
        if (held < 0) {
            while (s.outcome == Outcome::Playing && s.frame < frame + 10 * FRAMES_PER_TURN) sim.Step(s, false, false);
            return s.outcome == Outcome::Won;
        }
        return s.outcome == target.outcome && s.head == target.head;
    };
    int width = works(press.pressFrame) ? 1 : 0;
    if (width == 0) return 0;
    for (long long f = press.pressFrame - 1; width < FRAMES_PER_TURN && works(f); --f) ++width;
    for (long long f = press.pressFrame + 1; width < FRAMES_PER_TURN && works(f); ++f) ++width;
    return width;
}

}  // namespace

LevelSolver::LevelSolver(SolverOptions solverOptions) : options(solverOptions) {}

double LevelSolver::PressCost(int windowFrames) {
    return 1.0 + 20.0 / static_cast<double>(std::max(1, std::min(windowFrames, FRAMES_PER_TURN)));
}

LevelReport LevelSolver::Solve(const game::Level& level) const {
    LevelReport report;
    const ObstacleMap map(level, options.rules.marginDeg);
    const DescentSimulator sim(map, options.rules);
    report.rings = map.Rings();
    report.parts = map.Parts();
    report.obstacleShare = map.ObstacleShare();
    report.undecidedParts = map.UndecidedParts();
    if (report.rings == 0) {
        report.blockedRing = -1;
        return report;  // nothing to smash means no win either
    }

    const NoComboTables tables(map);
    const int top = report.rings - 1;
    if (tables.Winnable(top)) {
        AppendNoComboPlan(tables, top, 0, report.plan);
        report.minPresses = tables.Presses(top);
        report.tightestWindowFrames = std::min(tables.Robust(top), FRAMES_PER_TURN);
        report.difficulty = tables.Effort(top);
    } else {
        report.needsCombo = true;
        ComboSearch search(sim, tables, options.comboSearchBudget);
        std::vector<Press> plan;
        const bool found = search.Search(sim.Start(), plan);
        if (!found) {
            report.exhaustive = !search.Exhausted();
            report.blockedRing = std::max(0, std::min(tables.LowestReached(), search.Lowest()));
            return report;
        }
        report.plan = std::move(plan);
        report.minPresses = static_cast<int>(report.plan.size());
        int tightest = FRAMES_PER_TURN;
        double effort = 0.0;
        for (size_t i = 0; i < report.plan.size(); ++i) {
            const int window = ReplayWindow(sim, report.plan, i);
            tightest = std::min(tightest, window);
            effort += PressCost(window);
        }
        report.tightestWindowFrames = tightest;
        report.difficulty = effort;
    }

    const SimState end = sim.Play(report.plan);
    report.winnable = end.outcome == Outcome::Won && !end.pressDuringDescent;
    if (!report.winnable) report.blockedRing = std::max(0, end.outcome == Outcome::Died ? end.deathRing : end.head);
    return report;
}

}  // namespace levelkit
