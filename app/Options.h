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
    std::string device;    // --device NAME: a phone or tablet screen (size, density, safe area)
    std::string language;  // device language override: an enumeration name or a locale code
    int windowWidth = 540;
    int windowHeight = 960;
    bool sizeGiven = false;  // --size was given
    bool noVsync = false;
    std::string screenshotFile;  // written from the last frame of a --frames run
    bool analytics = false;      // print the analytics outbox and exit
    std::string servicesFile;    // service stand-in settings read over the shipped ones
    std::string ads;             // --ads earned|never|nofill: what the sample adverts do
    std::string scene;           // the scene to start in by name; empty: the first of the build list
    int level = 1;               // the level the development scene plays, 1 = the first
    int autoplayLevels = 0;      // --autoplay N: the bot plays N levels, reports and exits
    long long monkeyEvents = 0;  // --monkey N: N random events with the invariants checked
    std::string monkeyReplay;    // where a failing monkey run writes its replay script

    std::vector<std::string> errors;

    static Options Parse(int argc, char** argv);
    static std::string HelpText();
};
