#include "tools/levels/lib/LevelGenerator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "game/gameplay/RingLayout.h"
#include "game/ui/ReleaseHint.h"
#include "tools/levels/lib/LevelRng.h"

namespace levelkit {

using game::RingLayout;

namespace {

// While the ball is held it meets each lower ring 5 degrees further round (the tower's turn
// per ring) less the 3 degrees the tower turns in one 0.05 s step: +2 degrees per ring.
constexpr double HELD_DRIFT_DEG = RingLayout::RING_TURN_DEG - RingLayout::TOWER_TURN_DEG_PER_SEC * 0.05;
// Rings a press must smash before the combo is reached, with the default settings.
constexpr int COMBO_RUN_RINGS = 22;
// Rings a held ball smashes while a reached combo drains (2.5 s at one ring per 0.05 s step).
constexpr int COMBO_HELD_RINGS = 50;
// A ball held down takes 20 rings a second.
constexpr double HELD_RINGS_PER_SECOND = 1.0 / RingLayout::DESCENT_STEP_SEC;

double Lerp(double a, double b, double t) { return a + (b - a) * t; }

// Builds a level's rings from the top down, section by section.
class Sections {
public:
    Sections(int ringCount, int partCount, LevelRng& random) : rings(ringCount), parts(partCount), rng(random) {}

    // Rings still to fill before the stop (the whole level unless a stop is set).
    int Left() const { return std::min(rings, stop) - static_cast<int>(fromTop.size()); }
    int Used() const { return static_cast<int>(fromTop.size()); }
    void StopAt(int ringsFromTop) { stop = ringsFromTop; }
    const std::string& Names() const { return names; }

    game::Level Finish(int typeId) const {
        game::Level level;
        level.levelPlatformTypeID = typeId;
        for (auto it = fromTop.rbegin(); it != fromTop.rend(); ++it) level.levelPlatformsData.emplace_back(*it);
        return level;
    }

    void Clear(int count) {
        Name("clear", count);
        for (int k = 0; k < count && Left() > 0; ++k) Add(std::vector<std::uint8_t>(static_cast<size_t>(parts), 0));
    }

    // Single dark parts, each on a ring of its own with `gapMin` to `gapMax` clear rings after it.
    void Dots(int count, int gapMin, int gapMax) {
        Name("dots", count);
        for (int k = 0; k < count && Left() > 0; ++k) {
            std::vector<std::uint8_t> ring(static_cast<size_t>(parts), 0);
            ring[static_cast<size_t>(rng.Int(0, parts - 1))] = 1;
            Add(std::move(ring));
            const int gap = rng.Int(gapMin, gapMax);
            for (int g = 0; g < gap && Left() > 0; ++g) Add(std::vector<std::uint8_t>(static_cast<size_t>(parts), 0));
        }
    }

    // Obstacles strewn at random, never a whole ring.
    void Scatter(int count, double density) {
        Name("scatter", count);
        for (int k = 0; k < count && Left() > 0; ++k) {
            std::vector<std::uint8_t> ring(static_cast<size_t>(parts), 0);
            for (auto& b : ring) b = rng.Chance(density) ? 1 : 0;
            ring[static_cast<size_t>(rng.Int(0, parts - 1))] = 0;
            Add(std::move(ring));
        }
    }

    // An arc of obstacles that moves rateDeg round the ring per ring down: 0 lines up with the
    // rings (a spiral twisting with the tower), +5 stands still in the world (a straight wall).
    void Wall(int count, double widthDeg, double rateDeg) {
        Name(rateDeg >= 4.0 ? "wall" : "spiral", count);
        const double start = rng.Int(0, 359);
        for (int k = 0; k < count && Left() > 0; ++k) {
            std::vector<std::uint8_t> ring(static_cast<size_t>(parts), 0);
            const double centre = start + rateDeg * k;
            for (int j = 0; j < parts; ++j) {
                const double mid = RingLayout::PartStartDeg(j, parts) + RingLayout::PartSpanDeg(parts) * 0.5;
                if (AngleBetween(mid, centre) <= widthDeg * 0.5) ring[static_cast<size_t>(j)] = 1;
            }
            if (std::all_of(ring.begin(), ring.end(), [](std::uint8_t b) { return b == 1; }))
                ring[static_cast<size_t>(rng.Int(0, parts - 1))] = 0;
            Add(std::move(ring));
        }
    }

    // Dense rings with a safe path carved where a held ball goes (+2 degrees per ring), so one
    // well-timed press rides it to the bottom; slackDeg sets how forgiving the timing is.
    void Tunnel(int count, double fill, double slackDeg) {
        Name("tunnel", count);
        const double halfSpan = RingLayout::ProbeHalfWidthDeg() + GameRules{}.marginDeg + slackDeg;
        double path = rng.Int(0, 359);
        for (int k = 0; k < count && Left() > 0; ++k) {
            std::vector<std::uint8_t> ring(static_cast<size_t>(parts), 0);
            for (auto& b : ring) b = rng.Chance(fill) ? 1 : 0;
            Carve(ring, path, halfSpan);
            Add(std::move(ring));
            path += HELD_DRIFT_DEG;
        }
    }

    // Short tunnels that each start somewhere else: a press per step, each timed anew.
    void Staircase(int count, double fill, double slackDeg) {
        Name("stairs", count);
        int left = count;
        while (left > 0 && Left() > 0) {
            const int step = std::min(left, rng.Int(2, 4));
            const double halfSpan = RingLayout::ProbeHalfWidthDeg() + GameRules{}.marginDeg + slackDeg;
            double path = rng.Int(0, 359);
            for (int k = 0; k < step && Left() > 0; ++k) {
                std::vector<std::uint8_t> ring(static_cast<size_t>(parts), 0);
                for (auto& b : ring) b = rng.Chance(fill) ? 1 : 0;
                Carve(ring, path, halfSpan);
                Add(std::move(ring));
                path += HELD_DRIFT_DEG;
            }
            left -= step;
        }
    }

    // Single rings with one narrow opening, a breather between them.
    void Gates(int count, double slackDeg) {
        Name("gates", count);
        for (int k = 0; k < count && Left() > 0; ++k) {
            std::vector<std::uint8_t> ring(static_cast<size_t>(parts), 1);
            Carve(ring, rng.Int(0, 359), RingLayout::ProbeHalfWidthDeg() + GameRules{}.marginDeg + slackDeg);
            Add(std::move(ring));
            const int gap = rng.Int(1, 2);
            for (int g = 0; g < gap && Left() > 0; ++g) Add(std::vector<std::uint8_t>(static_cast<size_t>(parts), 0));
        }
    }

    // A clear run long enough for the combo, then whole rings of obstacles only the combo smashes.
    void ComboRun(int walls) {
        const int run = COMBO_RUN_RINGS + rng.Int(1, 3);
        Name("combo", run + walls);
        for (int k = 0; k < run && Left() > 0; ++k) Add(std::vector<std::uint8_t>(static_cast<size_t>(parts), 0));
        for (int k = 0; k < walls && Left() > 0; ++k) Add(std::vector<std::uint8_t>(static_cast<size_t>(parts), 1));
    }

private:
    static double AngleBetween(double a, double b) {
        const double d = std::fmod(std::fabs(a - b), 360.0);
        return d > 180.0 ? 360.0 - d : d;
    }

    void Carve(std::vector<std::uint8_t>& ring, double centre, double halfSpan) const {
        for (int j = 0; j < parts; ++j)
            if (RingLayout::ProbeTouchesPart(RingLayout::WrapDeg(static_cast<float>(centre)),
                                             static_cast<float>(halfSpan), j, parts))
                ring[static_cast<size_t>(j)] = 0;
    }

    void Add(std::vector<std::uint8_t> ring) { fromTop.push_back(std::move(ring)); }
    void Name(const char* what, int count) {
        if (!names.empty()) names += ' ';
        names += what;
        names += ':' + std::to_string(count);
    }

    int rings;
    int stop = 1 << 30;
    int parts;
    LevelRng& rng;
    std::vector<std::vector<std::uint8_t>> fromTop;
    std::string names;
};

}  // namespace

LevelGenerator::LevelGenerator(std::uint64_t generatorSeed, CurveOptions curveOptions, SolverOptions solver)
    : seed(generatorSeed), curve(curveOptions), solverOptions(solver) {}

std::vector<game::LevelPlatformType> LevelGenerator::RingTypes() {
    return {{"Ring8", 8, "Ring8"}, {"Ring10", 10, "Ring10"}, {"Ring12", 12, "Ring12"}};
}

std::vector<NamedPreset> LevelGenerator::Presets() {
    auto hex = [](const char* text) {
        engine::Color c;
        engine::Color::FromHex(text, c);
        return c;
    };
    auto make = [&](const char* name, const char* top, const char* bottom, const char* sky, const char* skyEnd) {
        return NamedPreset{name, {hex(top), hex(bottom), hex(sky), hex(skyEnd)}};
    };
    return {
        make("Sunset", "#FF4E6A", "#FFB347", "#2B1B4A", "#4A2466"),
        make("Lagoon", "#00E5C7", "#3A86FF", "#0B2545", "#13315C"),
        make("Citrus", "#FFE03D", "#FF7B25", "#123A5C", "#1D4E89"),
        make("Candy", "#FF5DA2", "#A259FF", "#FFE6F0", "#FFD1E3"),
        make("Lime", "#C6F432", "#14D18B", "#1F2A44", "#2E3B5E"),
        make("Glacier", "#7DF9FF", "#6C8CFF", "#22304A", "#2F4366"),
        make("Mint", "#3DFFB0", "#00B4D8", "#FFF3E0", "#FFE5C2"),
        make("Ember", "#FF2E63", "#FF9A00", "#17172B", "#25253F"),
        make("Orchid", "#D08CFF", "#FF6FD8", "#14213D", "#1F3157"),
        make("Coral Reef", "#FF7F50", "#00C2A8", "#F4F1DE", "#E9E4C9"),
    };
}

bool LevelGenerator::IsComboLevel(int levelIndex) {
    const int number = levelIndex + 1;
    return number >= FIRST_COMBO_LEVEL && number % COMBO_LEVEL_EVERY == 0;
}

double LevelGenerator::Progress(int levelIndex) const {
    if (curve.levels <= 1) return 0.0;
    const double t = static_cast<double>(levelIndex) / static_cast<double>(curve.levels - 1);
    return std::clamp(t, 0.0, 1.0);
}

double LevelGenerator::TargetDifficulty(int levelIndex) const {
    return Lerp(curve.firstDifficulty, curve.lastDifficulty, std::pow(Progress(levelIndex), curve.power));
}

double LevelGenerator::TargetPlaySeconds(int levelIndex) const {
    return Lerp(curve.firstPlaySeconds, curve.lastPlaySeconds, std::pow(Progress(levelIndex), curve.playPower));
}

double LevelGenerator::MinWindowMs(int levelIndex) const {
    return Lerp(curve.firstMinWindowMs, curve.lastMinWindowMs, Progress(levelIndex));
}

namespace {

// Level 1: clear rings, then single dark parts only where a ball held from the top is on fire
// (from its 22nd smash for about 50 rings, then again after 22 more), so a new player who just
// holds gets through while one who lifts the finger meets them one at a time. The first dark
// part of each stretch lies far enough into the fire that the release tip, which looks a few
// rings ahead, stays away from a ball held from the top.
void FirstLevel(Sections& level) {
    constexpr int CYCLE = COMBO_RUN_RINGS + COMBO_HELD_RINGS;
    constexpr int SAFETY = 3;  // rings kept clear of the fire's edges
    constexpr int FIRST_DOT = COMBO_RUN_RINGS + game::ReleaseHint::NEAR_RINGS + SAFETY;
    constexpr int LAST_DOT = CYCLE - SAFETY - 1;
    constexpr int MOST_PER_DOT = 1 + 7;  // a dot and its longest gap
    while (level.Left() > 0) {
        const int inCycle = level.Used() % CYCLE;
        if (inCycle < FIRST_DOT)
            level.Clear(FIRST_DOT - inCycle);
        else if (inCycle + MOST_PER_DOT <= LAST_DOT)
            level.Dots((LAST_DOT - inCycle) / MOST_PER_DOT, 4, 7);
        else
            level.Clear(CYCLE - inCycle + FIRST_DOT);
    }
}

// Levels 2 and 3: fewer clear rings at the top, dark parts from the first fill of the meter
// on, then short walls and (level 3) light scatter between breathers.
void TeachingLevel(Sections& level, LevelRng& rng, int levelIndex) {
    const bool third = levelIndex >= 2;
    level.Clear(third ? 8 : 12);
    level.Dots(third ? 4 : 3, 2, 4);
    while (level.Left() > 0) {
        switch (rng.Int(0, third ? 3 : 2)) {
            case 0: level.Clear(rng.Int(3, 6)); break;
            case 1: level.Dots(rng.Int(2, 4), 2, third ? 3 : 4); break;
            case 2: level.Wall(rng.Int(3, 5), third ? 60.0 + rng.Int(0, 30) : 45.0, rng.Int(0, 1) ? 5.0 : 0.0); break;
            default: level.Scatter(rng.Int(3, 5), 0.12); break;
        }
    }
}

}  // namespace

bool LevelGenerator::IsTeachingLevel(int levelIndex) { return levelIndex >= 0 && levelIndex < TEACHING_LEVELS; }

int LevelGenerator::RingsFor(int levelIndex, int attempt) const {
    const double t = Progress(levelIndex);
    // Held, the ball takes 20 rings a second; early levels are mostly held, later ones mostly
    // waiting for the right moment, so the rings a second of play asks for fall as t grows.
    const double heldShare = std::max(0.0, 0.9 - 2.0 * t) * (0.7 + 0.1 * (attempt % 5));
    const double base = Lerp(curve.firstRings, curve.lastRings, t);
    return static_cast<int>(
        std::lround(std::max(base, TargetPlaySeconds(levelIndex) * HELD_RINGS_PER_SECOND * heldShare)));
}

game::Level LevelGenerator::Candidate(int levelIndex, int attempt, std::string* patterns) const {
    LevelRng rng(
        LevelRng::Derive(seed, static_cast<std::uint64_t>(levelIndex) + 1, static_cast<std::uint64_t>(attempt)));
    const double t = Progress(levelIndex);
    const double shaped = std::pow(t, curve.power);
    const bool combo = IsComboLevel(levelIndex);
    // A combo level gets its run on top of a full level's rings.
    const int comboRings = combo ? COMBO_RUN_RINGS + 6 : 0;
    const int rings = RingsFor(levelIndex, attempt) + rng.Int(0, 4) + comboRings;

    // Wide parts first, then more of the finer ring types.
    int typeId = 0;
    if (levelIndex >= 6) {
        const double w8 = std::max(0.25, 1.0 - t), w10 = 0.8, w12 = 0.3 + t;
        const double pick = rng.Unit() * (w8 + w10 + w12);
        typeId = pick < w8 ? 0 : (pick < w8 + w10 ? 1 : 2);
    }
    const int parts = RingTypes()[static_cast<size_t>(typeId)].elementsAmount;

    Sections level(rings, parts, rng);
    if (IsTeachingLevel(levelIndex)) {
        if (levelIndex == 0)
            FirstLevel(level);
        else
            TeachingLevel(level, rng, levelIndex);
        if (patterns) *patterns = level.Names();
        return level.Finish(typeId);
    }
    level.Clear(rng.Int(2, 3));
    // The run sits near the bottom: a reached combo smashes everything for about 50 rings, so
    // anywhere higher it would make the rest of the level free.
    const int comboAt = combo ? rings - comboRings - rng.Int(0, 3) : -1;
    bool comboDone = !combo;
    if (combo) level.StopAt(comboAt);
    for (;;) {
        if (level.Left() <= 0) {
            if (comboDone) break;
            level.StopAt(rings);
            level.ComboRun(rng.Int(1, 1 + static_cast<int>(2 * t)));
            comboDone = true;
            continue;
        }
        const double breather = std::max(0.15, 0.9 - 0.8 * shaped);
        const double slack = Lerp(26.0, 4.0, shaped) + rng.Int(0, 6);
        const double fill = Lerp(0.35, 0.85, shaped);
        const double weights[] = {
            breather,                           // clear
            1.0,                                // scatter
            0.2 + 0.9 * shaped,                 // wall or spiral
            t >= 0.1 ? 0.2 + 0.8 * shaped : 0,  // tunnel
            t >= 0.2 ? 0.7 * shaped : 0,        // staircase
            t >= 0.1 ? 0.3 + 0.6 * shaped : 0,  // gates
        };
        double total = 0;
        for (double w : weights) total += w;
        double pick = rng.Unit() * total;
        int kind = 0;
        while (kind < 5 && pick >= weights[kind]) pick -= weights[kind++];
        switch (kind) {
            case 0: level.Clear(rng.Int(2, 4)); break;
            case 1: level.Scatter(rng.Int(3, 8), Lerp(0.12, 0.5, shaped)); break;
            case 2: {
                static const double RATES[] = {0.0, 5.0, -3.0, 8.0};
                level.Wall(rng.Int(4, 10), Lerp(60.0, 200.0, shaped) + rng.Int(0, 40), RATES[rng.Int(0, 3)]);
                break;
            }
            case 3: level.Tunnel(rng.Int(5, 8 + static_cast<int>(10 * t)), fill, slack); break;
            case 4: level.Staircase(rng.Int(6, 12), fill, slack); break;
            default: level.Gates(rng.Int(2, 4), slack); break;
        }
    }
    if (patterns) *patterns = level.Names();
    return level.Finish(typeId);
}

GeneratedLevel LevelGenerator::GenerateLevel(int levelIndex) const {
    const LevelSolver solver(solverOptions);
    const auto types = RingTypes();
    const double target = TargetDifficulty(levelIndex);
    const double targetPlay = TargetPlaySeconds(levelIndex);
    const double minWindow = MinWindowMs(levelIndex);
    GeneratedLevel best;
    bool haveBest = false;
    double bestScore = 0;
    // Keep going past the planned candidates (a bounded number of times) until one is winnable.
    for (int attempt = 0; attempt < curve.candidates * 8; ++attempt) {
        if (attempt >= curve.candidates && haveBest) break;
        GeneratedLevel candidate;
        candidate.level = Candidate(levelIndex, attempt, &candidate.patterns);
        candidate.level.levelPlatformType = nullptr;
        game::LevelPlatformType type = types[static_cast<size_t>(candidate.level.levelPlatformTypeID)];
        candidate.level.levelPlatformType = &type;
        candidate.report = solver.Solve(candidate.level);
        const bool heldWins = levelIndex != 0 || solver.HeldPress(candidate.level).worstOfMoments >= HELD_WIN_MOMENTS;
        candidate.level.levelPlatformType = nullptr;
        candidate.targetDifficulty = target;
        if (!candidate.report.winnable || !heldWins) continue;
        const bool tooTight = candidate.report.TightestWindowMs() < minWindow;
        // Short of its seconds of play costs more than running over them.
        const double play = candidate.report.playSeconds;
        const double playMiss = 2.0 * std::max(0.0, targetPlay - play) + std::max(0.0, play - targetPlay - 1.0);
        const double score = std::fabs(candidate.report.difficulty - target) + playMiss + (tooTight ? 1000.0 : 0.0);
        if (!haveBest || score < bestScore) {
            best = std::move(candidate);
            bestScore = score;
            haveBest = true;
        }
    }
    if (!haveBest) {
        // Nothing winnable came out: a plain level that always is.
        best.level.levelPlatformTypeID = 0;
        best.level.levelPlatformsData.assign(static_cast<size_t>(curve.firstRings),
                                             game::LevelBytes(std::vector<std::uint8_t>(8, 0)));
        game::LevelPlatformType type = types[0];
        best.level.levelPlatformType = &type;
        best.report = solver.Solve(best.level);
        best.level.levelPlatformType = nullptr;
        best.targetDifficulty = target;
        best.patterns = "clear:" + std::to_string(curve.firstRings);
    }
    return best;
}

game::LevelDatabase LevelGenerator::Generate(std::vector<GeneratedLevel>* details) const {
    game::LevelDatabase db;
    db.levelPlatformTypes = RingTypes();
    for (const NamedPreset& preset : Presets())
        db.levelColorPresets.push_back(std::make_shared<game::LevelColorPreset>(preset.preset));
    for (int i = 0; i < curve.levels; ++i) {
        GeneratedLevel level = GenerateLevel(i);
        db.levels.push_back(level.level);
        if (details) details->push_back(std::move(level));
    }
    return db;
}

}  // namespace levelkit
