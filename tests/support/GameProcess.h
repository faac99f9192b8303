#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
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
// never reach the network: the country lookup is switched off in the data folder's settings.
inline GameRun RunGame(const std::string& script, const std::filesystem::path& dataDir,
                       const std::string& extraArgs = "") {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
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

}  // namespace testsupport
