#pragma once

#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace testsupport {

struct GameRun {
    int status = -1;
    std::string out;  // everything the game printed, log lines and dumps
    std::vector<nlohmann::json> dumps;
};

// Runs a shell command line and collects what it prints on stdout (append 2>&1 for stderr too).
inline GameRun RunCommand(const std::string& cmd) {
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// Which game to run and how: another build of it (the native one a cross-built run is compared
// with), in the window, or with the test's own service settings (--services) instead of the
// ones written into the data folder.
struct GameCommand {
    std::string binary = RINGFALL_BINARY;
    bool headless = true;
    bool writeSettings = true;
};

// Runs the game on a script, with its saved state in `dataDir`. Tests never reach the network:
// the country lookup is switched off in the data folder's settings (or in the file the test
// names with --services).
inline GameRun RunGameWith(const GameCommand& game, const std::string& script, const std::filesystem::path& dataDir,
                           const std::string& extraArgs = "") {
    std::filesystem::create_directories(dataDir);
    if (game.writeSettings)
        std::ofstream(dataDir / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    const std::filesystem::path scriptPath = dataDir.parent_path() / (dataDir.filename().string() + "-script.txt");
    std::ofstream(scriptPath) << script;
    const std::string cmd = game.binary + (game.headless ? " --headless" : "") + " --data-dir " + dataDir.string() +
                            " --script " + scriptPath.string() + " " + extraArgs + " 2>&1";
    GameRun run = RunCommand(cmd);
    size_t start = 0;
    while (start < run.out.size()) {
        size_t end = run.out.find('\n', start);
        if (end == std::string::npos) end = run.out.size();
        if (run.out[start] == '{') run.dumps.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
        start = end + 1;
    }
    return run;
}

// The game under test, headless.
inline GameRun RunGame(const std::string& script, const std::filesystem::path& dataDir,
                       const std::string& extraArgs = "", bool writeSettings = true) {
    GameCommand game;
    game.writeSettings = writeSettings;
    return RunGameWith(game, script, dataDir, extraArgs);
}

// Where two scene dumps part, short enough for a failure message: how many objects differ and
// the first of them, side by side.
inline std::string DumpDifference(const nlohmann::json& a, const nlohmann::json& b) {
    const nlohmann::json& left = a["objects"];
    const nlohmann::json& right = b["objects"];
    if (left.size() != right.size())
        return std::to_string(left.size()) + " objects against " + std::to_string(right.size());
    std::string first;
    int differing = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        if (left[i] == right[i]) continue;
        ++differing;
        if (first.empty()) first = left[i].dump() + "\n  against " + right[i].dump();
    }
    return differing == 0 ? "no object differs" : std::to_string(differing) + " objects differ, first " + first;
}

// Every object's path and position, in dump order.
inline std::vector<nlohmann::json> Positions(const nlohmann::json& dump) {
    std::vector<nlohmann::json> positions;
    for (const nlohmann::json& object : dump["objects"]) positions.push_back({object["path"], object["position"]});
    return positions;
}

// Runs `runCase(0 .. count-1)` on a few threads: each case is a game process of its own.
inline void ForEachInParallel(size_t count, const std::function<void(size_t)>& runCase) {
    const size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < parallel; ++t)
        threads.emplace_back([&, t] {
            for (size_t i = t; i < count; i += parallel) runCase(i);
        });
    for (std::thread& t : threads) t.join();
}

}  // namespace testsupport
