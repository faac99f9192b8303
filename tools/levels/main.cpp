// ringfall-levels: the level database's authoring tool.
//   generate [--seed N] [curve options] [--out FILE]   write a database along a difficulty curve
//   validate [FILE] [--margin DEG] [--plans]           prove every level winnable (exit 1 if not)
//   stats [FILE] [--png FILE] [--target] [curve options]  the difficulty curve as a table and a plot
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/gameplay/LevelDatabase.h"
#include "tools/levels/lib/CurvePlot.h"
#include "tools/levels/lib/LevelFile.h"
#include "tools/levels/lib/LevelGenerator.h"
#include "tools/levels/lib/LevelSolver.h"

using namespace levelkit;

namespace {

// Relative, so it resolves against the directory the tool is started from.
constexpr const char* DEFAULT_FILE = "assets/Resources/LevelDatabase.json";
constexpr unsigned long long DEFAULT_SEED = 20240611;

// The command line after Parse. Keys in options and entries in flags keep their leading dashes, so
// lookups must be written as "--seed", not "seed".
struct Args {
    std::string command;
    std::string file = DEFAULT_FILE;
    std::map<std::string, std::string> options;
    std::vector<std::string> flags;

    bool Flag(const std::string& name) const {
        for (const auto& f : flags)
            if (f == name) return true;
        return false;
    }
    std::string Get(const std::string& name, const std::string& fallback) const {
        const auto it = options.find(name);
        return it == options.end() ? fallback : it->second;
    }
    // The fallback applies only when the option was not given. A given value goes through strtod,
    // which reads a leading number and yields 0 when there is none.
    double Number(const std::string& name, double fallback) const {
        const auto it = options.find(name);
        return it == options.end() ? fallback : std::strtod(it->second.c_str(), nullptr);
    }
};

int Usage() {
    std::fprintf(stderr,
                 "usage: ringfall-levels generate [--seed N] [--levels N] [--first-rings N] [--last-rings N]\n"
                 "                                [--first-difficulty X] [--last-difficulty X] [--power P]\n"
                 "                                [--candidates N] [--out FILE]\n"
                 "       ringfall-levels validate [FILE] [--margin DEG] [--plans]\n"
                 "       ringfall-levels stats [FILE] [--png FILE] [--target] [curve options]\n"
                 "FILE defaults to %s\n",
                 DEFAULT_FILE);
    // Differs from the 1 and 2 that the commands return, so a script can tell a bad command line
    // from a failed run.
    return 64;
}

// Sorts the words after the command into valued options, flags and the file name. It returns false
// when the command or an option's value is missing, and main then prints the usage text.
bool Parse(int argc, char** argv, Args& args) {
    if (argc < 2) return false;
    // The first word is taken as the command whatever it looks like, so options must follow it:
    // "--seed 5 generate" ends in the usage text.
    args.command = argv[1];
    // An option that takes a value must be listed here; otherwise it is stored as a flag and its
    // value is taken for the file name.
    static const char* const VALUED[] = {"--seed",
                                         "--levels",
                                         "--first-rings",
                                         "--last-rings",
                                         "--first-difficulty",
                                         "--last-difficulty",
                                         "--power",
                                         "--candidates",
                                         "--out",
                                         "--margin",
                                         "--png"};
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        bool valued = false;
        for (const char* v : VALUED) valued = valued || arg == v;
        if (valued) {
            if (i + 1 >= argc) return false;
            // The next word is consumed even if it starts with dashes. When an option is repeated,
            // the last value wins.
            args.options[arg] = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            args.flags.push_back(arg);
        } else {
            // With several bare words the last one becomes the file.
            args.file = arg;
        }
    }
    return true;
}

// Each field's own default is passed as the fallback, so an option left out keeps what
// CurveOptions starts with. Counts are read as doubles and truncated: "--levels 12.7" gives 12.
CurveOptions Curve(const Args& args) {
    CurveOptions curve;
    curve.levels = static_cast<int>(args.Number("--levels", curve.levels));
    curve.firstRings = static_cast<int>(args.Number("--first-rings", curve.firstRings));
    curve.lastRings = static_cast<int>(args.Number("--last-rings", curve.lastRings));
    curve.firstDifficulty = args.Number("--first-difficulty", curve.firstDifficulty);
    curve.lastDifficulty = args.Number("--last-difficulty", curve.lastDifficulty);
    curve.power = args.Number("--power", curve.power);
    curve.candidates = static_cast<int>(args.Number("--candidates", curve.candidates));
    return curve;
}

// Shared by all three commands, so --margin changes the rules for generating as well as for
// judging. The combo search budget keeps its default.
SolverOptions Solver(const Args& args) {
    SolverOptions options;
    options.rules.marginDeg = static_cast<float>(args.Number("--margin", options.rules.marginDeg));
    return options;
}

// Loads a database file, counting the loader's error lines.
bool Load(const std::string& path, game::LevelDatabase& db, int& errors) {
    const auto text = LevelFile::Read(path);
    if (!text) {
        std::fprintf(stderr, "ringfall-levels: cannot read %s\n", path.c_str());
        return false;
    }
    errors = 0;
    // The sink holds a reference to the caller's counter, so it must be removed before that
    // counter goes away. It is active only during LoadFromText; errors logged by Init are not
    // counted.
    const int sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    db = game::LevelDatabase::LoadFromText(*text, path);
    engine::Log::RemoveSink(sink);
    db.Init();
    return true;
}

// Formats the window as text because the column is printed with %9s, which also has to take the
// "-" of an unwinnable level.
std::string Window(const LevelReport& r) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", r.TightestWindowMs());
    return text;
}

// The held column: the share of press phases from which one press held to the end wins, and
// the fewest wins among ten such presses 0.2 s apart.
void PrintRow(size_t index, const game::Level& level, const LevelReport& r, const HeldPressReport& held) {
    const std::string type = level.levelPlatformType ? level.levelPlatformType->name : "?";
    char heldText[32];
    // A winShare of 0.45 with 3 wins in the worst case prints as " 45%  3/10". Even "100% 10/10"
    // is 10 characters, which fits the 11-wide column.
    std::snprintf(heldText, sizeof heldText, "%3.0f%% %2d/%d", 100.0 * held.winShare, held.worstOfMoments,
                  HeldPressReport::MOMENTS);
    // Both formats below must keep the column widths of PrintHeader. An unwinnable level shows
    // dashes for the values that come from a plan, but still gets its held column.
    if (r.winnable)
        std::printf("%5zu  %-6s %5d %6.1f%% %7d %9s %10.1f %6.1f %11s  %s\n", index + 1, type.c_str(), r.rings,
                    100.0 * r.obstacleShare, r.minPresses, Window(r).c_str(), r.difficulty, r.playSeconds, heldText,
                    r.needsCombo ? "combo" : "");
    else
        std::printf("%5zu  %-6s %5d %6.1f%% %7s %9s %10s %6s %11s  UNWINNABLE\n", index + 1, type.c_str(), r.rings,
                    100.0 * r.obstacleShare, "-", "-", "-", "-", heldText);
}

void PrintHeader() {
    std::printf("%5s  %-6s %5s %7s %7s %9s %10s %6s %11s  %s\n", "level", "type", "rings", "obst", "presses",
                "window_ms", "difficulty", "play_s", "held", "notes");
}

// Writes the file first and prints the table afterwards, so a failed write returns 1 without any
// rows.
int Generate(const Args& args) {
    // The default seed goes through text so that both cases share one parse. It is read as decimal
    // up to the first non-digit: "12x" gives 12.
    const auto seed = std::strtoull(args.Get("--seed", std::to_string(DEFAULT_SEED)).c_str(), nullptr, 10);
    const LevelGenerator generator(seed, Curve(args), Solver(args));
    std::vector<GeneratedLevel> details;
    game::LevelDatabase db = generator.Generate(&details);
    std::vector<std::string> names;
    for (const auto& preset : LevelGenerator::Presets()) names.push_back(preset.name);
    // The target is --out if given, else the bare FILE word, else DEFAULT_FILE, which is then
    // overwritten.
    const std::string out = args.Get("--out", args.file);
    if (!LevelFile::Save(out, LevelFile::Write(db, names))) {
        std::fprintf(stderr, "ringfall-levels: cannot write %s\n", out.c_str());
        return 1;
    }
    // Runs after the save, so the file holds the levels as the generator returned them.
    db.Init();
    PrintHeader();
    const LevelSolver solver(Solver(args));
    for (size_t i = 0; i < details.size(); ++i) {
        // The generator's own report is reused instead of solving again; only the held press is
        // computed here. This relies on details[i] describing db.levels[i].
        PrintRow(i, db.levels[i], details[i].report, solver.HeldPress(db.levels[i]));
        std::printf("       %s\n", details[i].patterns.c_str());
    }
    std::printf("wrote %zu levels to %s (seed %llu)\n", db.levels.size(), out.c_str(),
                static_cast<unsigned long long>(seed));
    return 0;
}

// Returns 2 when the file cannot be read or loads with errors, 1 when a level is unwinnable, and 0
// otherwise.
int Validate(const Args& args) {
    game::LevelDatabase db;
    int errors = 0;
    if (!Load(args.file, db, errors)) return 2;
    const LevelSolver solver(Solver(args));
    int unwinnable = 0;
    PrintHeader();
    for (size_t i = 0; i < db.levels.size(); ++i) {
        const LevelReport r = solver.Solve(db.levels[i]);
        PrintRow(i, db.levels[i], r, solver.HeldPress(db.levels[i]));
        if (!r.winnable) {
            ++unwinnable;
            // The distance from the top is counted down from the ring total: with 20 rings and
            // blockedRing 17 it prints 3. The suffix marks a verdict where the search stopped
            // early, so it is not a proof.
            std::printf("level %zu: cannot pass ring %d (%d from the top)%s\n", i + 1, r.blockedRing,
                        r.rings - r.blockedRing, r.exhaustive ? "" : "; search gave up");
        }
        if (r.undecidedParts > 0)
            std::printf("level %zu: %d parts keep an undecided look; counted as obstacles\n", i + 1, r.undecidedParts);
        if (args.Flag("--plans") && r.winnable) {
            // Prints each press as press frame and release frame. A negative release means held to
            // the end, so a press at 30 with release -1 reads "30-end".
            std::printf("  plan:");
            for (const Press& p : r.plan)
                std::printf(" %lld-%s", p.pressFrame,
                            p.releaseFrame < 0 ? "end" : std::to_string(p.releaseFrame).c_str());
            std::printf("\n");
        }
    }
    if (errors > 0) std::printf("%s: %d load problems\n", args.file.c_str(), errors);
    std::printf("%zu levels, %d unwinnable\n", db.levels.size(), unwinnable);
    // An unwinnable level outranks load problems: with both present the exit code is 1.
    if (unwinnable > 0) return 1;
    return errors > 0 ? 2 : 0;
}

int Stats(const Args& args) {
    game::LevelDatabase db;
    int errors = 0;
    if (!Load(args.file, db, errors)) return 2;
    const LevelSolver solver(Solver(args));
    // Built only for its two target functions, which follow the curve options. No level is
    // generated here, so the seed of 0 is just a filler.
    const LevelGenerator curve(0, Curve(args));
    std::vector<CurvePoint> points;
    PrintHeader();
    double sum = 0;
    for (size_t i = 0; i < db.levels.size(); ++i) {
        const LevelReport r = solver.Solve(db.levels[i]);
        PrintRow(i, db.levels[i], r, solver.HeldPress(db.levels[i]));
        const bool target = args.Flag("--target");
        // The values must follow the field order of CurvePoint. Without --target both target
        // values are 0.
        points.push_back({r.difficulty, target ? curve.TargetDifficulty(static_cast<int>(i)) : 0.0,
                          r.TightestWindowMs(), r.needsCombo, r.playSeconds,
                          target ? curve.TargetPlaySeconds(static_cast<int>(i)) : 0.0});
        sum += r.difficulty;
    }
    // The mean runs over all levels, unwinnable ones included. The check for an empty database
    // avoids dividing zero by zero.
    std::printf("%zu levels, mean difficulty %.1f\n", db.levels.size(),
                db.levels.empty() ? 0.0 : sum / db.levels.size());
    const std::string png = args.Get("--png", "");
    if (!png.empty()) {
        // The plot comes after the table, so a failed write returns 1 but the numbers are already
        // printed.
        if (!CurvePlot::WritePng(png, points)) {
            std::fprintf(stderr, "ringfall-levels: cannot write %s\n", png.c_str());
            return 1;
        }
        std::printf("plot written to %s\n", png.c_str());
    }
    // An unwinnable level does not change the exit code here; only validate turns it into 1.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) return Usage();
    if (args.command == "generate") return Generate(args);
    if (args.command == "validate") return Validate(args);
    if (args.command == "stats") return Stats(args);
    // An unknown command gets the same text and exit code as a malformed command line.
    return Usage();
}
