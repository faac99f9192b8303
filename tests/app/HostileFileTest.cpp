#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/GameProcess.h"

// The real game, headless, with something that is not an honest file where it expects one:
// a folder, a FIFO (which blocks an ordinary open or read forever), the endless zero device,
// or a file far larger than any it ships. It must start without waiting, say so in one line
// naming the file, carry on without it and reach the Game scene.
namespace {

namespace fs = std::filesystem;

enum class Where { Assets, DataDir, ServicesOption };

struct Target {
    const char* label;
    Where where;
    const char* path;  // inside the assets, the data folder, or the scratch folder for --services
    bool written;      // only ever written (the log): no size to exceed
};

const Target TARGETS[] = {
    {"service settings", Where::DataDir, "service-settings.json", false},
    {"device id", Where::DataDir, "device-id", false},
    {"crash report", Where::DataDir, "crash-report.txt", false},
    {"log", Where::DataDir, "ringfall.log", true},
    {"--services file", Where::ServicesOption, "services.json", false},
    {"level database", Where::Assets, "Resources/LevelDatabase.json", false},
    {"music", Where::Assets, "Sounds/music.ogg", false},
    {"locale list", Where::Assets, "Localization/Locales.json", false},
};

enum class Shape { Folder, Fifo, ZeroDevice, Huge };

struct Case {
    const Target* target;
    Shape shape;
    std::string name;
    std::string reason;  // what the line says after the file's name
    testsupport::GameRun run;
};

// An assets folder made of links to the shipped files, as a packaged game may have.
void LinkAssets(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path at = to / fs::relative(entry.path(), from);
        if (entry.is_directory())
            fs::create_directories(at);
        else
            fs::create_symlink(entry.path(), at);
    }
}

void Make(const fs::path& path, Shape shape) {
    fs::remove(path);
    fs::create_directories(path.parent_path());
    switch (shape) {
        case Shape::Folder: fs::create_directory(path); break;
        case Shape::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); break;
        case Shape::ZeroDevice: fs::create_symlink("/dev/zero", path); break;
        case Shape::Huge:
            std::ofstream(path) << "{";
            fs::resize_file(path, 64ull << 20);  // sparse: takes no room
            break;
    }
}

std::string Reason(Shape shape, bool written) {
    switch (shape) {
        case Shape::Folder: return written ? "Is a directory" : "a directory, not a regular file";
        case Shape::Fifo: return "a FIFO, not a regular file";
        case Shape::ZeroDevice: return "a character device, not a regular file";
        case Shape::Huge: return "larger than the ";
    }
    return "";
}

std::vector<std::string> ProblemLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[E] ", 0) == 0 || line.rfind("[W] ", 0) == 0) lines.push_back(line);
    return lines;
}

bool ReachedGame(const testsupport::GameRun& run) {
    if (run.dumps.empty()) return false;
    const nlohmann::json& scenes = run.dumps.back()["scenes"];
    return std::find(scenes.begin(), scenes.end(), "Game") != scenes.end();
}

TEST(HostileFileTest, TheGameNeverWaitsNamesTheFileInOneLineAndCarriesOn) {
    const fs::path root = fs::temp_directory_path() / ("ringfall-hostile-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::vector<Case> cases;
    for (const Target& target : TARGETS)
        for (Shape shape : {Shape::Folder, Shape::Fifo, Shape::ZeroDevice, Shape::Huge}) {
            if (shape == Shape::Huge && target.written) continue;
            const char* names[] = {"folder", "FIFO", "zero device", "huge file"};
            cases.push_back({&target,
                             shape,
                             std::string(target.label) + " as a " + names[static_cast<int>(shape)],
                             Reason(shape, target.written),
                             {}});
        }
    cases.push_back({nullptr, Shape::Folder, "nothing hostile", "", {}});

    auto runCase = [&](size_t i) {
        Case& c = cases[i];
        const fs::path dir = root / ("case" + std::to_string(i));
        const fs::path assets = dir / "assets";
        const fs::path data = dir / "data";
        fs::create_directories(data);
        LinkAssets(RINGFALL_ASSETS_DIR, assets);
        // The settings that keep the game off the network come through --services, so that
        // the data folder's own settings file is free to be the hostile one.
        const fs::path quiet = dir / "quiet.json";
        std::ofstream(quiet) << R"({"countryLookup": {"enabled": false}})";
        std::string services = quiet.string();
        if (c.target) {
            const fs::path base = c.target->where == Where::Assets    ? assets
                                  : c.target->where == Where::DataDir ? data
                                                                      : dir;
            Make(base / c.target->path, c.shape);
            if (c.target->where == Where::ServicesOption) services = (base / c.target->path).string();
        }
        const bool quietInData = c.target && c.target->where == Where::ServicesOption;
        if (quietInData) std::ofstream(data / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
        c.run = testsupport::RunGame("wait 6\ndump scene\n", data,
                                     "--assets " + assets.string() + " --services " + services, false);
    };
    testsupport::ForEachInParallel(cases.size(), runCase);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run.status, 0) << c.run.out;
        EXPECT_TRUE(ReachedGame(c.run)) << c.run.out;
        const std::vector<std::string> problems = ProblemLines(c.run.out);
        if (!c.target) {
            for (const std::string& line : problems) EXPECT_EQ(line.rfind("[E] ", 0), std::string::npos) << line;
            continue;
        }
        const std::string named = fs::path(c.target->path).filename().string() + ": " + c.reason;
        const auto naming = std::count_if(problems.begin(), problems.end(), [&](const std::string& line) {
            return line.find(fs::path(c.target->path).filename().string()) != std::string::npos;
        });
        EXPECT_EQ(naming, 1) << c.run.out;
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& line) { return line.find(named) != std::string::npos; }))
            << "no line with '" << named << "' in\n"
            << c.run.out;
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

}  // namespace
