#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameplay/Level.h"
#include "game/gameplay/LevelDatabase.h"
#include "tools/levels/lib/LevelSolver.h"

namespace levelkit {

// The difficulty curve a database is generated along. Level L of n sits at t = (L-1)/(n-1);
// each value runs from its first to its last figure as t^power.
struct CurveOptions {
    int levels = 120;
    int firstRings = 20;
    int lastRings = 100;
    double firstDifficulty = 1.5;
    double lastDifficulty = 40.0;
    double power = 1.25;
    // Seconds of play from the first press to the win (LevelReport::playSeconds) a level aims at.
    double firstPlaySeconds = 8.5;
    double lastPlaySeconds = 60.0;
    double playPower = 1.5;
    // The narrowest press window a level may ask for, in milliseconds.
    double firstMinWindowMs = 400.0;
    double lastMinWindowMs = 110.0;
    // Candidates made per level; the one nearest the target difficulty is kept.
    int candidates = 32;
};

struct NamedPreset {
    std::string name;
    game::LevelColorPreset preset;
};

struct GeneratedLevel {
    game::Level level;
    LevelReport report;
    double targetDifficulty = 0.0;
    std::string patterns;  // the sections of the level, top first, for the stats table
};

// Writes level databases from a seed: each level is a stack of pattern sections (breathers,
// scattered obstacles, walls, spirals and moving gaps made with the 5-degree turn per ring,
// narrow gates, combo runs), proven winnable by LevelSolver before it is kept.
class LevelGenerator {
public:
    LevelGenerator(std::uint64_t seed, CurveOptions curve = {}, SolverOptions solver = {});

    game::LevelDatabase Generate(std::vector<GeneratedLevel>* details = nullptr) const;
    GeneratedLevel GenerateLevel(int levelIndex) const;
    // One candidate for a level; the same arguments always give the same rings.
    game::Level Candidate(int levelIndex, int attempt, std::string* patterns = nullptr) const;

    double TargetDifficulty(int levelIndex) const;
    double TargetPlaySeconds(int levelIndex) const;
    double MinWindowMs(int levelIndex) const;

    // From level 30 every sixth level has a run that only the combo gets through.
    static constexpr int FIRST_COMBO_LEVEL = 30;
    static constexpr int COMBO_LEVEL_EVERY = 6;
    static bool IsComboLevel(int levelIndex);
    // Levels 1 to 3 teach: clear rings first, dark parts brought in one at a time. Level 1 is
    // won by a press held to the end from at least 7 of any ten moments 0.2 s apart.
    static constexpr int TEACHING_LEVELS = 3;
    static constexpr int HELD_WIN_MOMENTS = 7;
    static bool IsTeachingLevel(int levelIndex);

    static std::vector<game::LevelPlatformType> RingTypes();
    static std::vector<NamedPreset> Presets();

private:
    double Progress(int levelIndex) const;
    // The rings of a candidate: enough for the level's seconds of play.
    int RingsFor(int levelIndex, int attempt) const;

    std::uint64_t seed;
    CurveOptions curve;
    SolverOptions solverOptions;
};

}  // namespace levelkit
