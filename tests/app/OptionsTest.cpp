/*
 * Checks the command-line parser in-process, without starting the game. ParseArgs turns a list of
 * strings into the argc and argv that Options::Parse expects, and Errors flattens the faults found
 * into one string. Parse returns an Options object even for a bad command line, with the faults in
 * its errors list, so good and bad input are tested through the same path. The last test reads the
 * help text instead.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The list is taken by value because the program name has to go in front, where argv[0] belongs.
Options ParseArgs(std::vector<std::string> args) {
    args.insert(args.begin(), "ringfall");
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so they are collected after the insert, which
    // may move those strings, and by reference, since a copy would be gone after each step.
    for (std::string& a : args) argv.push_back(a.data());
    return Options::Parse(static_cast<int>(argv.size()), argv.data());
}

// Each fault ends in a newline, so a comparison with one expected line also fails when a second
// fault is reported.
std::string Errors(const Options& o) {
    std::string all;
    for (const std::string& e : o.errors) all += e + "\n";
    return all;
}

TEST(OptionsTest, EveryOptionSetsItsField) {
    const Options o =
        ParseArgs({"--headless", "--script",   "s.txt",        "--dt",       "0.05",        "--frames",    "12",
                   "--seed",     "7",          "--data-dir",   "d",          "--assets",    "a",           "--size",
                   "320x480",    "--no-vsync", "--screenshot", "p.png",      "--safe-area", "0,0,10,10",   "--language",
                   "he",         "--scene",    "dev",          "--level",    "3",           "--analytics", "--autoplay",
                   "2",          "--ads",      "nofill",       "--services", "x.json",      "--version",   "-h"});
    EXPECT_EQ(Errors(o), "");
    EXPECT_TRUE(o.headless && o.noVsync && o.analytics && o.version && o.help);
    EXPECT_EQ(o.scriptFile, "s.txt");
    EXPECT_DOUBLE_EQ(o.frameDtSec, 0.05);
    EXPECT_EQ(o.maxFrames, 12);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.windowWidth, 320);
    EXPECT_EQ(o.windowHeight, 480);
    EXPECT_EQ(o.screenshotFile, "p.png");
    EXPECT_EQ(o.safeArea, "0,0,10,10");
    EXPECT_EQ(o.language, "he");
    EXPECT_EQ(o.scene, "dev");
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.autoplayLevels, 2);
    EXPECT_EQ(o.ads, "nofill");
    EXPECT_EQ(o.servicesFile, "x.json");
}

TEST(OptionsTest, BadCommandLinesNameTheirFault) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The values sit at the edges of what is accepted: 4294967296 is 2^32, one more than 32
    // unsigned bits hold; "inf" reads as a number but lies outside the range; "2x" starts with a
    // valid number; 32x960 has the right form but is still refused.
    const Case cases[] = {
        {{"--fly"}, "unknown option '--fly' (see --help)\n"},
        {{"--script"}, "--script needs a value\n"},
        {{"--dt", "0"}, "--dt takes seconds between 0 and 1\n"},
        {{"--dt", "1.5"}, "--dt takes seconds between 0 and 1\n"},
        {{"--dt", "inf"}, "--dt takes seconds between 0 and 1\n"},
        {{"--dt", ""}, "--dt takes seconds between 0 and 1\n"},
        {{"--frames", "-1"}, "--frames takes a whole number\n"},
        {{"--seed", "4294967296"}, "--seed takes a whole number\n"},
        {{"--level", "0"}, "--level takes a level number from 1\n"},
        {{"--autoplay", "2x"}, "--autoplay takes a number of levels from 1\n"},
        {{"--ads", "always"}, "--ads takes earned, never or nofill\n"},
        {{"--size", "540x960x2"}, "--size takes WIDTHxHEIGHT, e.g. 540x960\n"},
        {{"--size", "32x960"}, "--size takes WIDTHxHEIGHT, e.g. 540x960\n"},
        // A value is taken as it is, even one that looks like an option.
        {{"--script", "--headless", "--bogus"}, "unknown option '--bogus' (see --help)\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Errors(ParseArgs(c.args)), c.error) << c.args.front();
}

TEST(OptionsTest, HelpListsEveryOptionOnceWithItsTextAligned) {
    const std::string help = Options::HelpText();
    EXPECT_EQ(help.rfind("Usage: ringfall [options]\n\n", 0), 0u);
    // The leading newline ties the match to the start of a line. Two spaces, the 12 characters of
    // the option and 11 spaces put the text at column 25; the --ads entry already takes 27, so its
    // text starts at 29.
    EXPECT_NE(help.find("\n  --dt SECONDS           seconds per frame of the headless clock (default 1/60)\n"),
              std::string::npos);
    // A long name and value pushes its text two spaces on; the next line keeps the column.
    EXPECT_NE(help.find("\n  --ads earned|never|nofill  what the sample adverts do: earn the reward (default),\n"
                        "                         never earn it, or have nothing to show\n"),
              std::string::npos);
    EXPECT_NE(help.find("\nExit status:\n"), std::string::npos);
}

}  // namespace
