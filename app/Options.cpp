#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <string_view>

namespace {

bool ToDouble(std::string_view text, double& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

template <typename T>
bool ToInteger(std::string_view text, T& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace

std::string Options::HelpText() {
    return "Usage: ringfall [options]\n"
           "\n"
           "  --help                 show this list and exit\n"
           "  --version              print the version and exit\n"
           "  --headless             run the real scenes with no window, no GL and silent audio,\n"
           "                         on a manual clock\n"
           "  --script FILE          play a script of commands (see docs/scripting.md); the game\n"
           "                         exits when the script ends\n"
           "  --dt SECONDS           seconds per frame of the headless clock (default 1/60)\n"
           "  --frames N             stop after N frames\n"
           "  --seed N               make every random draw repeatable\n"
           "  --data-dir DIR         keep saved state in DIR (default $XDG_DATA_HOME/ringfall)\n"
           "  --assets DIR           read the game's files from DIR (default: share/ringfall beside\n"
           "                         the program, else PREFIX/share/ringfall for PREFIX/bin)\n"
           "  --size WxH             window size in points (default 540x960)\n"
           "  --no-vsync             do not wait for the display between frames\n"
           "  --screenshot FILE      write a PNG of the last frame (use with --frames)\n"
           "  --safe-area X,Y,W,H    pretend the screen's safe area is this rectangle (pixels,\n"
           "                         origin bottom left), for checking notched layouts\n"
           "  --language NAME        pretend the device is set to NAME: a language name such as\n"
           "                         Arabic, ChineseSimplified or Norwegian, or a code like he\n"
           "  --scene NAME           start in the scene NAME instead of Init; 'dev' is the\n"
           "                         development scene: one level, no menus, hold to play\n"
           "  --level N              the level the development scene plays (default 1, the first)\n"
           "  --analytics            print the analytics outbox of the data folder as JSON lines\n"
           "                         and exit\n"
           "  --autoplay N           let the bot play N levels (win: next level; death: replay),\n"
           "                         print a line per level and a summary, then exit\n"
           "  --ads earned|never|nofill  what the sample adverts do: earn the reward (default),\n"
           "                         never earn it, or have nothing to show\n"
           "  --services FILE        read service stand-in settings from FILE over the shipped\n"
           "                         ones (see docs/services.md)\n"
           "\n"
           "Exit status:\n"
           "  0  the game ran and ended (quit, the end of a script, --frames, --autoplay)\n"
           "  1  the game could not run: its files are missing, no window could open, another\n"
           "     running game uses the same data folder, or the bot found nothing to play\n"
           "  2  a bad command line: an unknown option or value, a bad script, an unknown --scene\n";
}

Options Options::Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](const char* name) -> std::string_view {
            if (i + 1 >= argc) {
                o.errors.push_back(std::string(name) + " needs a value");
                return {};
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--script") {
            o.scriptFile = std::string(value("--script"));
        } else if (arg == "--data-dir") {
            const bool given = i + 1 < argc;
            o.dataDir = std::string(value("--data-dir"));
            if (given && o.dataDir.empty()) o.errors.push_back("--data-dir takes a folder, not an empty text");
        } else if (arg == "--assets") {
            o.assetsDir = std::string(value("--assets"));
        } else if (arg == "--dt") {
            const std::string_view v = value("--dt");
            if (!v.empty() && (!ToDouble(v, o.frameDtSec) || o.frameDtSec <= 0.0 || o.frameDtSec > 1.0))
                o.errors.push_back("--dt takes seconds between 0 and 1");
        } else if (arg == "--frames") {
            const std::string_view v = value("--frames");
            if (!v.empty() && (!ToInteger(v, o.maxFrames) || o.maxFrames < 0))
                o.errors.push_back("--frames takes a whole number");
        } else if (arg == "--seed") {
            const std::string_view v = value("--seed");
            unsigned seed = 0;
            if (!v.empty() && !ToInteger(v, seed))
                o.errors.push_back("--seed takes a whole number");
            else if (!v.empty())
                o.seed = seed;
        } else if (arg == "--scene") {
            o.scene = std::string(value("--scene"));
        } else if (arg == "--level") {
            const std::string_view v = value("--level");
            if (!v.empty() && (!ToInteger(v, o.level) || o.level < 1))
                o.errors.push_back("--level takes a level number from 1");
        } else if (arg == "--autoplay") {
            const std::string_view v = value("--autoplay");
            if (!v.empty() && (!ToInteger(v, o.autoplayLevels) || o.autoplayLevels < 1))
                o.errors.push_back("--autoplay takes a number of levels from 1");
        } else if (arg == "--analytics") {
            o.analytics = true;
        } else if (arg == "--ads") {
            o.ads = std::string(value("--ads"));
            if (!o.ads.empty() && o.ads != "earned" && o.ads != "never" && o.ads != "nofill")
                o.errors.push_back("--ads takes earned, never or nofill");
        } else if (arg == "--services") {
            o.servicesFile = std::string(value("--services"));
        } else if (arg == "--size") {
            const std::string v(value("--size"));
            int w = 0, h = 0;
            char tail = 0;
            if (!v.empty() && (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 64 || h < 64 ||
                               w > 8192 || h > 8192))
                o.errors.push_back("--size takes WIDTHxHEIGHT, e.g. 540x960");
            else if (!v.empty()) {
                o.windowWidth = w;
                o.windowHeight = h;
            }
        } else if (arg == "--no-vsync") {
            o.noVsync = true;
        } else if (arg == "--screenshot") {
            o.screenshotFile = std::string(value("--screenshot"));
        } else if (arg == "--safe-area") {
            o.safeArea = std::string(value("--safe-area"));
        } else if (arg == "--language") {
            o.language = std::string(value("--language"));
        } else {
            o.errors.push_back("unknown option '" + std::string(arg) + "' (see --help)");
        }
    }
    return o;
}
