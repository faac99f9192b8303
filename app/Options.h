#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asked for. Parse() never exits; main decides what to do with errors.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;
    std::string assetsDir;
    std::string scriptFile;
    double frameDtSec = 1.0 / 60.0;
    std::optional<unsigned> seed;
    long long maxFrames = -1;
    std::string safeArea;  // "X,Y,W,H" in screen pixels, origin bottom left

    std::vector<std::string> errors;

    static Options Parse(int argc, char** argv);
    static std::string HelpText();
};
