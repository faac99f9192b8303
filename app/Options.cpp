/*
 * Reads the command line into an Options value from one table, whose rows pair an option's name
 * and help text with the function that stores its value. Parse looks arguments up in that table
 * and HelpText prints the same rows, so an option added there is both accepted and listed. Bad
 * input does not stop the parse: it adds a line to errors, and the caller must look at that list
 * before using the other fields, since a refused value may already be stored in them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/DeviceProfile.h"

namespace {

bool ToDouble(std::string_view text, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

// The type of out sets the range: a number too large for it fails, and so does a minus sign when T
// is unsigned, as for --seed.
template <typename T>
bool ToInteger(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// One command-line option: what --help says of it and what it does to the options. A switch
// has no value; an option with one takes the next argument, and `apply` refuses a value it
// cannot take, which `error` then names.
struct OptionRow {
    const char* name;
    const char* value;  // what --help shows after the name; null for a switch
    const char* help;   // its lines in --help
    // May be null only for a switch or where apply accepts every value, because Parse builds a
    // string from it after a refusal.
    const char* error;  // the line for a value `apply` refuses
    bool (*apply)(Options& o, std::string_view value);
};

// In the order --help lists them.
const OptionRow OPTIONS[] = {
    {"--help", nullptr, "show this list and exit", nullptr, [](Options& o, std::string_view) { return o.help = true; }},
    {"--version", nullptr, "print the version and exit", nullptr,
     [](Options& o, std::string_view) { return o.version = true; }},
    {"--headless", nullptr, "run the real scenes with no window, no GL and silent audio,\non a manual clock", nullptr,
     [](Options& o, std::string_view) { return o.headless = true; }},
    {"--script", "FILE", "play a script of commands (see docs/scripting.md); the game\nexits when the script ends",
     nullptr, [](Options& o, std::string_view v) { return o.scriptFile = v, true; }},
    {"--dt", "SECONDS", "seconds per frame of the headless clock (default 1/60)", "--dt takes seconds between 0 and 1",
     [](Options& o, std::string_view v) {
         return ToDouble(v, o.frameDtSec) && o.frameDtSec > 0.0 && o.frameDtSec <= 1.0;
     }},
    {"--frames", "N", "stop after N frames", "--frames takes a whole number",
     [](Options& o, std::string_view v) { return ToInteger(v, o.maxFrames) && o.maxFrames >= 0; }},
    {"--seed", "N", "make every random draw repeatable", "--seed takes a whole number",
     [](Options& o, std::string_view v) {
         unsigned seed = 0;
         if (!ToInteger(v, seed)) return false;
         o.seed = seed;
         return true;
     }},
    {"--data-dir", "DIR", "keep saved state in DIR (default $XDG_DATA_HOME/ringfall); one\nrunning game per folder",
     "--data-dir takes a folder, not an empty text",
     [](Options& o, std::string_view v) { return o.dataDir = v, !v.empty(); }},
    {"--assets", "DIR",
     "read the game's files from DIR (default: share/ringfall beside\nthe program, else PREFIX/share/ringfall for "
     "PREFIX/bin)",
     nullptr, [](Options& o, std::string_view v) { return o.assetsDir = v, true; }},
    {"--size", "WxH", "window size in points (default 540x960)", "--size takes WIDTHxHEIGHT, e.g. 540x960",
     [](Options& o, std::string_view v) {
         const std::string text(v);
         int w = 0, h = 0;
         char tail = 0;
         // The trailing %c catches leftovers: 540x960 fills two fields and passes, while 540x960p
         // fills three and is refused.
         if (std::sscanf(text.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192)
             return false;
         o.windowWidth = w;
         o.windowHeight = h;
         // Kept apart from the numbers because --size 540x960 equals the defaults, and Parse must
         // still see that it clashes with --device.
         o.sizeGiven = true;
         return true;
     }},
    {"--no-vsync", nullptr, "do not wait for the display between frames", nullptr,
     [](Options& o, std::string_view) { return o.noVsync = true; }},
    {"--screenshot", "FILE", "write a PNG of the last frame (use with --frames)", nullptr,
     [](Options& o, std::string_view v) { return o.screenshotFile = v, true; }},
    {"--safe-area", "X,Y,W,H",
     "pretend the screen's safe area is this rectangle (pixels,\norigin bottom left), for checking notched layouts",
     nullptr, [](Options& o, std::string_view v) { return o.safeArea = v, true; }},
    {"--device", "NAME",
     "play on a phone's screen: its size, density and safe area\n(phone: 1080x2400 with a camera cutout and a "
     "gesture bar,\nlow-end: 720x1280, tablet: 1600x2560)",
     "--device takes one of phone, low-end, tablet",
     [](Options& o, std::string_view v) {
         o.device = v;
         return engine::DeviceProfile::Find(v) != nullptr;
     }},
    {"--language", "NAME",
     "pretend the device is set to NAME: a language name such as\nArabic, ChineseSimplified or Norwegian, or a code "
     "like he",
     nullptr, [](Options& o, std::string_view v) { return o.language = v, true; }},
    {"--scene", "NAME",
     "start in the scene NAME instead of Init; 'dev' is the\ndevelopment scene: one level, no menus, hold to play",
     nullptr, [](Options& o, std::string_view v) { return o.scene = v, true; }},
    {"--level", "N", "the level the development scene plays (default 1, the first)",
     "--level takes a level number from 1",
     [](Options& o, std::string_view v) { return ToInteger(v, o.level) && o.level >= 1; }},
    {"--analytics", nullptr, "print the analytics outbox of the data folder as JSON lines\nand exit", nullptr,
     [](Options& o, std::string_view) { return o.analytics = true; }},
    {"--autoplay", "N",
     "let the bot play N levels (win: next level; death: replay),\nprint a line per level and a summary, then exit",
     "--autoplay takes a number of levels from 1",
     [](Options& o, std::string_view v) { return ToInteger(v, o.autoplayLevels) && o.autoplayLevels >= 1; }},
    {"--monkey", "N",
     "play N random events (taps, holds, back, pause, background,\nlanguages, shop visits), checking the game's "
     "invariants every\nframe; the first broken one ends the run with status 1 and a\nreplay script (see "
     "docs/scripting.md)",
     "--monkey takes a number of events from 1",
     [](Options& o, std::string_view v) { return ToInteger(v, o.monkeyEvents) && o.monkeyEvents >= 1; }},
    {"--monkey-replay", "FILE", "where that replay goes (default monkey-replay.txt in the data\nfolder)", nullptr,
     [](Options& o, std::string_view v) { return o.monkeyReplay = v, true; }},
    {"--ads", "earned|never|nofill",
     "what the sample adverts do: earn the reward (default),\nnever earn it, or have nothing to show",
     "--ads takes earned, never or nofill",
     [](Options& o, std::string_view v) {
         o.ads = v;
         // Checked here because GameApp ignores a text that Adverts::ParseOutcome does not parse,
         // which would leave a typing error unnoticed.
         return v == "earned" || v == "never" || v == "nofill";
     }},
    {"--services", "FILE", "read service stand-in settings from FILE over the shipped\nones (see docs/services.md)",
     nullptr, [](Options& o, std::string_view v) { return o.servicesFile = v, true; }},
};

// The column where --help's descriptions start.
constexpr size_t HELP_COLUMN = 25;

const OptionRow* FindOption(std::string_view arg) {
    // The short form has no row of its own, so --help does not list it. Names must match exactly:
    // --dt=0.02 is unknown.
    if (arg == "-h") arg = "--help";
    for (const OptionRow& row : OPTIONS)
        if (arg == row.name) return &row;
    return nullptr;
}

std::string HelpLines(const OptionRow& row) {
    std::string left = std::string("  ") + row.name + (row.value ? std::string(" ") + row.value : "");
    // Keeps at least two spaces before the description. "  --dt SECONDS" is 14 characters and gets
    // 11 more to reach column 25; the --ads row is 27 already, so its first line starts at 29 and
    // only the later ones at 25.
    left += left.size() + 2 <= HELP_COLUMN ? std::string(HELP_COLUMN - left.size(), ' ') : "  ";
    std::string out;
    std::string_view help = row.help;
    // Each pass takes one line of the help text; the name goes before the first line alone, and a
    // text with no newline left ends the loop.
    for (bool first = true; !help.empty(); first = false) {
        const size_t end = help.find('\n');
        out += (first ? left : std::string(HELP_COLUMN, ' ')) + std::string(help.substr(0, end)) + "\n";
        help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
    return out;
}

}  // namespace

std::string Options::HelpText() {
    std::string text = "Usage: ringfall [options]\n\n";
    for (const OptionRow& row : OPTIONS) text += HelpLines(row);
    // These statuses are returned by GameEntry::Run and GameApp, not derived from them, so a
    // change there must be repeated here.
    return text +
           "\n"
           "Exit status:\n"
           "  0  the game ran and ended (quit, the end of a script, --frames, --autoplay)\n"
           "  1  the game could not run: its files are missing, no window could open, another\n"
           "     running game uses the same data folder, or the bot found nothing to play; or\n"
           "     the monkey broke an invariant\n"
           "  2  a bad command line: an unknown option or value, a bad script, an unknown --scene\n";
}

Options Options::Parse(int argc, char** argv) {
    Options o;
    // Starts past the program name and goes on after an error, so one run reports several
    // mistakes. An option given twice overwrites its earlier value.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const OptionRow* row = FindOption(arg);
        if (!row) {
            o.errors.push_back("unknown option '" + std::string(arg) + "' (see --help)");
        } else if (!row->value) {
            row->apply(o, {});
        } else if (i + 1 >= argc) {
            o.errors.push_back(std::string(row->name) + " needs a value");
        } else if (!row->apply(o, argv[++i])) {
            // The index has already moved past the value, so a refused one is not read again as an
            // option. The next argument is taken whatever it looks like: --script --headless names
            // a script file called --headless.
            o.errors.push_back(row->error);
        }
    }
    // Tested after the loop so that the order of the options does not matter. GameApp::Prepare
    // would otherwise replace the given size with the profile's.
    if (!o.device.empty() && (o.sizeGiven || !o.safeArea.empty()))
        o.errors.push_back("--device sets the screen's size and safe area: leave out --size and --safe-area");
    // Both would feed the one ScriptRunner that GameApp makes, the file through its parsed
    // commands and the monkey through the nextCommand hook.
    if (o.monkeyEvents > 0 && !o.scriptFile.empty()) o.errors.push_back("--monkey plays without --script");
    return o;
}
