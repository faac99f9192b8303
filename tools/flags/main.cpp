// ringfall-flags [OUTPUT_DIR]: writes flag_<code>.png for every language the game ships.
#include <cstdio>
#include <filesystem>
#include <string>

#include "FlagCanvas.h"
#include "Flags.h"

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : RINGFALL_FLAGS_DIR;
    if (argc > 2 || dir == "--help") {
        std::fprintf(stderr, "usage: ringfall-flags [OUTPUT_DIR]   (default %s)\n", RINGFALL_FLAGS_DIR);
        return 2;
    }
    std::error_code ec;
    // The error-code overload does not throw when the directory cannot be made, so the run goes on
    // and the outcome is judged by whether each picture could be saved.
    std::filesystem::create_directories(dir, ec);
    constexpr int WIDTH = 150;
    constexpr int HEIGHT = 100;
    int failures = 0;
    for (const flags::Flag& flag : flags::AllFlags()) {
        flags::FlagCanvas canvas(WIDTH, HEIGHT);
        canvas.Paint(flag.colourAt);
        const std::string path = dir + "/flag_" + flag.code + ".png";
        if (canvas.SavePng(path)) {
            std::printf("%s (%s)\n", path.c_str(), flag.what.c_str());
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // One failed picture does not stop the others. The exit status is 1 if at least one failed,
    // and 2 is kept for wrong usage.
    return failures == 0 ? 0 : 1;
}
