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

// Over the rings solved so far (index 0 up): the lowest value of a range, and the last index
// of a range whose value is at most a bound. Memory linear in the rings, each query log n.
template <typename T>
class RangeMinimum {
public:
    RangeMinimum(size_t count, T none) : none(none) {
        while (width < count) width *= 2;
        tree.assign(2 * width, none);
    }
    void Set(size_t index, T value) {
        size_t i = index + width;
        tree[i] = value;
        for (i /= 2; i >= 1; i /= 2) tree[i] = std::min(tree[2 * i], tree[2 * i + 1]);
    }
    T Get(size_t index) const { return tree[index + width]; }
    // The lowest value of [first, last].
    T Min(size_t first, size_t last) const {
        T best = none;
        for (size_t l = first + width, r = last + width + 1; l < r; l /= 2, r /= 2) {
            if (l & 1) best = std::min(best, tree[l++]);
            if (r & 1) best = std::min(best, tree[--r]);
        }
        return best;
    }
    // The last index of [first, last] whose value is at most `bound`, or -1.
    long long LastAtMost(size_t first, size_t last, T bound) const {
        return LastAtMost(1, 0, width - 1, first, last, bound);
    }

private:
    long long LastAtMost(size_t node, size_t from, size_t to, size_t first, size_t last, T bound) const {
        if (to < first || from > last || !(tree[node] <= bound)) return -1;
        if (from == to) return static_cast<long long>(from);
        const size_t middle = (from + to) / 2;
        const long long right = LastAtMost(2 * node + 1, middle + 1, to, first, last, bound);
        return right >= 0 ? right : LastAtMost(2 * node, from, middle, first, last, bound);
    }

    T none;
    size_t width = 1;
    std::vector<T> tree;
};

// Without the combo a standing ball is safe whatever turns under it, so the state between
// presses is just the ring under the ball: any press phase can be waited for.
//
// A press on ring h smashes m rings for the phases of one widest run; that run's width only
// shrinks as m grows, so the choices of a ring come as a few steps of m sharing one width
// (a clear tower gives one step whatever its length). The programme over the rings takes the
// best of each step from range queries over the rings below: time n log n, memory linear.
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
        firstStep.reserve(static_cast<size_t>(rings) + 1);
        for (int h = 0; h < rings; ++h) {
            firstStep.push_back(steps.size());
            AppendSteps(h);
        }
        firstStep.push_back(steps.size());
        Solve();
    }

    bool Winnable(int head) const { return head < 0 || presses[Index(head)] < INF; }
    int Presses(int head) const { return presses[Index(head)]; }
    int Robust(int head) const { return robust[Index(head)]; }
    double Effort(int head) const { return effort[Index(head)]; }
    int EasiestChoice(int head) const { return effortChoice[Index(head)]; }
    // The widest run of phases at which a press on `head` smashes at least m rings.
    Run BestRun(int head, int m) const {
        auto ok = [&](int phase) { return ReachAt(head, phase % FRAMES_PER_TURN) >= m; };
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

    // The lowest ring some plan reaches from the top, or -1 when the bottom is reached. What
    // the top reaches is every ring down to the lowest that some reached ring's press gets to.
    int LowestReached() const {
        int lowest = rings - 1;
        int frontier = rings - 1;
        for (int h = rings - 1; h >= 0 && h >= frontier; --h) {
            lowest = h;
            frontier = std::min(frontier, h - Most(h));
            if (frontier < 0) return -1;
        }
        return lowest;
    }

private:
    // Presses on one ring smashing up to `upTo` rings (and more than the step before) have
    // widest runs of `window` phases.
    struct Step {
        int upTo;
        int window;
    };
    // A phase's reach and the widest run of phases around it that reach as far.
    struct PhaseSpan {
        int reach;
        int width;
    };

    int& Reach(int h, int phase) {
        return reach[static_cast<size_t>(h) * FRAMES_PER_TURN + static_cast<size_t>(phase)];
    }
    int ReachAt(int h, int phase) const {
        return reach[static_cast<size_t>(h) * FRAMES_PER_TURN + static_cast<size_t>(phase)];
    }
    static size_t Index(int head) { return static_cast<size_t>(head + 1); }
    int Most(int h) const {
        const size_t end = firstStep[static_cast<size_t>(h) + 1];
        return end > firstStep[static_cast<size_t>(h)] ? steps[end - 1].upTo : 0;
    }

    // The steps of ring h: every phase is the lowest reach of the widest run around it (the
    // turn laid out twice, so runs across phase 0 are whole); the widest run with a reach of
    // at least m is the widest of those whose own reach is at least m.
    void AppendSteps(int h) {
        constexpr int SPAN = 2 * FRAMES_PER_TURN;
        const int* r = &reach[static_cast<size_t>(h) * FRAMES_PER_TURN];
        auto at = [r](int i) { return r[i % FRAMES_PER_TURN]; };
        int left[SPAN], right[SPAN];
        int stack[SPAN];
        int top = 0;
        for (int i = 0; i < SPAN; ++i) {
            while (top > 0 && at(stack[top - 1]) >= at(i)) --top;
            left[i] = top > 0 ? stack[top - 1] : -1;
            stack[top++] = i;
        }
        top = 0;
        for (int i = SPAN - 1; i >= 0; --i) {
            while (top > 0 && at(stack[top - 1]) >= at(i)) --top;
            right[i] = top > 0 ? stack[top - 1] : SPAN;
            stack[top++] = i;
        }
        spans.clear();
        for (int i = 0; i < SPAN; ++i)
            if (at(i) > 0) spans.push_back({at(i), std::min(FRAMES_PER_TURN, right[i] - left[i] - 1)});
        // By reach from the highest: the widest run so far serves every m down to the next reach.
        std::sort(spans.begin(), spans.end(), [](const PhaseSpan& a, const PhaseSpan& b) { return a.reach > b.reach; });
        const size_t first = steps.size();
        int widest = 0;
        for (size_t k = 0; k < spans.size(); ++k) {
            widest = std::max(widest, spans[k].width);
            if (k + 1 < spans.size() && spans[k + 1].reach == spans[k].reach) continue;
            // Equal widths merge into the step of the larger m (pushed first, reversed below).
            if (steps.size() > first && steps.back().window == widest) continue;
            steps.push_back({spans[k].reach, widest});
        }
        std::reverse(steps.begin() + static_cast<long>(first), steps.end());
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
        RangeMinimum<int> fewest(n, INF);
        RangeMinimum<int> leastRobust(n, 0);  // holds -robust: its minimum is the most robust
        RangeMinimum<double> cheapest(n, std::numeric_limits<double>::infinity());
        fewest.Set(0, 0);
        leastRobust.Set(0, -INF);
        cheapest.Set(0, 0.0);
        for (int h = 0; h < rings; ++h) {
            const size_t i = Index(h);
            const size_t begin = firstStep[static_cast<size_t>(h)], end = firstStep[static_cast<size_t>(h) + 1];
            if (begin == end) continue;
            // Smashing m rings from h lands on index i - m, for m in 1..Most(h).
            const size_t most = static_cast<size_t>(steps[end - 1].upTo);
            const int fewestBelow = fewest.Min(i - most, i - 1);
            if (fewestBelow >= INF) continue;
            presses[i] = 1 + fewestBelow;
            // For m up to a step's end the window is at least the step's: each step's best
            // over all of those gives the same optimum as every m on its own.
            double cost = std::numeric_limits<double>::infinity();
            for (size_t k = begin; k < end; ++k) {
                const size_t upTo = static_cast<size_t>(steps[k].upTo);
                robust[i] = std::max(robust[i], std::min(steps[k].window, -leastRobust.Min(i - upTo, i - 1)));
                cost = std::min(cost, LevelSolver::PressCost(steps[k].window) + cheapest.Min(i - upTo, i - 1));
            }
            // The easiest choice is the fewest rings among those as cheap as the optimum, give
            // or take rounding.
            int lower = 0;
            for (size_t k = begin; k < end && effortChoice[i] == 0; ++k) {
                const int upTo = steps[k].upTo;
                const double bound = cost + 1e-9 - LevelSolver::PressCost(steps[k].window);
                const long long next =
                    cheapest.LastAtMost(i - static_cast<size_t>(upTo), i - 1 - static_cast<size_t>(lower), bound);
                if (next >= 0) effortChoice[i] = static_cast<int>(i) - static_cast<int>(next);
                lower = upTo;
            }
            const int m = effortChoice[i];
            effort[i] = LevelSolver::PressCost(WindowOf(h, m)) + effort[i - static_cast<size_t>(m)];
            fewest.Set(i, presses[i]);
            leastRobust.Set(i, -robust[i]);
            cheapest.Set(i, effort[i]);
        }
    }

    int WindowOf(int h, int m) const {
        for (size_t k = firstStep[static_cast<size_t>(h)]; k < firstStep[static_cast<size_t>(h) + 1]; ++k)
            if (m <= steps[k].upTo) return steps[k].window;
        return 0;
    }

    int rings;
    std::vector<int> reach;
    std::vector<Step> steps;        // every ring's steps, by m from the smallest
    std::vector<size_t> firstStep;  // [h]: ring h's first step; [rings]: the end
    std::vector<PhaseSpan> spans;   // scratch for AppendSteps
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
        // Won children sort first and the first of them ends the search: once there is one,
        // no other kind is kept (on a long tower there would be one a ring and phase).
        bool winsOnly = false;
        auto keepWinsOnceWon = [&](size_t from) {
            if (winsOnly) return;
            if (std::none_of(children.begin() + static_cast<long>(from), children.end(),
                             [](const Child& c) { return c.end.outcome == Outcome::Won; }))
                return;
            std::erase_if(children, [](const Child& c) { return c.end.outcome != Outcome::Won; });
            winsOnly = true;
        };
        if (!state.isComboEnabled) {
            // Nothing changes while the ball stands with the meter off: every phase can be waited for.
            for (int phase = 0; phase < FRAMES_PER_TURN; ++phase) {
                SimState x = state;
                long long press = state.frame + 1;
                while (press % FRAMES_PER_TURN != phase) ++press;
                x.frame = press - 1;
                const size_t before = children.size();
                Expand(x, children, seen, winsOnly);
                keepWinsOnceWon(before);
            }
        } else {
            SimState wait = state;
            while (wait.isComboEnabled && wait.outcome == Outcome::Playing) {
                const size_t before = children.size();
                Expand(wait, children, seen, winsOnly);
                keepWinsOnceWon(before);
                sim.Step(wait, false, false);
            }
            if (!winsOnly) children.push_back({wait, Press{-1, -1}});
        }
        std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) {
            if ((a.end.outcome == Outcome::Won) != (b.end.outcome == Outcome::Won))
                return a.end.outcome == Outcome::Won;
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
        // Bits 44-63 the ring (a million rings), 34-42 the phase, 2-33 the meter, 0-1 its flags.
        return (static_cast<std::uint64_t>(s.head & 0xFFFFF) << 44) | (phase << 34) |
               (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(s.comboTimer)) << 2) |
               (s.isComboEnabled ? 2u : 0u) | (s.isComboReached ? 1u : 0u);
    }

    // Every way one press from this standing state can end (x has run up to the frame before the press).
    // With winsOnly, only the ways that win are kept.
    void Expand(const SimState& x, std::vector<Child>& children, std::unordered_set<std::uint64_t>& seen,
                bool winsOnly) {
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
                const bool wanted =
                    released.outcome == Outcome::Won || (!winsOnly && released.outcome != Outcome::Died);
                if (wanted && seen.insert(Key(released)).second) children.push_back({released, Press{press, probe}});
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

// The widest run of press frames around `press` that smash the same rings: the ball stands as
// `standing` before it and ends as `target` after it.
int ReplayWindow(const DescentSimulator& sim, const SimState& standing, const SimState& target, const Press& press) {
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
            const long long limit = frame + 10 * FRAMES_PER_TURN + DescentSimulator::HeldDescentFrames(s.head);
            while (s.outcome == Outcome::Playing && s.frame < limit) sim.Step(s, false, false);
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

// The window of each press of a plan, replaying the plan once from the start.
std::vector<int> ReplayWindows(const DescentSimulator& sim, const std::vector<Press>& plan) {
    std::vector<int> windows;
    windows.reserve(plan.size());
    SimState played = sim.Start();  // as Play leaves it after the presses so far, unsettled
    bool stopped = false;
    for (const Press& press : plan) {
        SimState standing = played;
        if (!stopped) sim.Settle(standing);
        if (!stopped) stopped = !sim.PlayPress(played, press);
        SimState target = played;
        if (!stopped) sim.Settle(target);
        windows.push_back(ReplayWindow(sim, standing, target, press));
    }
    return windows;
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
        for (const int window : ReplayWindows(sim, report.plan)) {
            tightest = std::min(tightest, window);
            effort += PressCost(window);
        }
        report.tightestWindowFrames = tightest;
        report.difficulty = effort;
    }

    const SimState end = sim.Play(report.plan);
    report.winnable = end.outcome == Outcome::Won && !end.pressDuringDescent;
    if (!report.winnable) report.blockedRing = std::max(0, end.outcome == Outcome::Died ? end.deathRing : end.head);
    if (report.winnable && !report.plan.empty())
        report.playSeconds = static_cast<double>(end.frame - report.plan.front().pressFrame) / FRAMES_PER_SECOND;
    return report;
}

HeldPressReport LevelSolver::HeldPress(const game::Level& level) const {
    HeldPressReport report;
    const ObstacleMap map(level, options.rules.marginDeg);
    const DescentSimulator sim(map, options.rules);
    report.wins.assign(FRAMES_PER_TURN, false);
    if (map.Rings() == 0) return report;
    int won = 0;
    for (int phase = 0; phase < FRAMES_PER_TURN; ++phase) {
        // Frame 0 is phase 0, so a press on frame phase + FRAMES_PER_TURN has that phase.
        const SimState end = sim.Play({{phase + FRAMES_PER_TURN, Press::RELEASE_NEVER}});
        report.wins[static_cast<size_t>(phase)] = end.outcome == Outcome::Won;
        won += end.outcome == Outcome::Won ? 1 : 0;
    }
    report.winShare = static_cast<double>(won) / FRAMES_PER_TURN;
    report.worstOfMoments = HeldPressReport::MOMENTS;
    for (int first = 0; first < FRAMES_PER_TURN; ++first) {
        int count = 0;
        for (int k = 0; k < HeldPressReport::MOMENTS; ++k)
            count += report.wins[static_cast<size_t>((first + k * HeldPressReport::MOMENT_FRAMES) % FRAMES_PER_TURN)];
        report.worstOfMoments = std::min(report.worstOfMoments, count);
    }
    return report;
}

}  // namespace levelkit
