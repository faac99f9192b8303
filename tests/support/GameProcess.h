#pragma once

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/wait.h>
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

// Runs the real game binary headless on a script, with its saved state in `dataDir`. Tests
// never reach the network: the country lookup is switched off in the data folder's settings
// (or, with `writeSettings` false, in a file the test names with --services).
inline GameRun RunGame(const std::string& script, const std::filesystem::path& dataDir,
                       const std::string& extraArgs = "", bool writeSettings = true) {
    std::filesystem::create_directories(dataDir);
    if (writeSettings) std::ofstream(dataDir / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    const std::filesystem::path scriptPath = dataDir.parent_path() / (dataDir.filename().string() + "-script.txt");
    std::ofstream(scriptPath) << script;
    const std::string cmd = std::string(RINGFALL_BINARY) + " --headless --data-dir " + dataDir.string() +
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
