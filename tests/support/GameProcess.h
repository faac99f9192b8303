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

// Runs the real game binary (or another build of it) on a script, headless unless asked for the
// window, with its saved state in `dataDir`. Tests never reach the network: the country lookup
// is switched off in the data folder's settings.
inline GameRun RunGame(const std::string& script, const std::filesystem::path& dataDir,
                       const std::string& extraArgs = "", const std::string& binary = RINGFALL_BINARY,
                       bool headless = true) {
    std::filesystem::create_directories(dataDir);
    std::ofstream(dataDir / "service-settings.json") << R"({"countryLookup": {"enabled": false}})";
    const std::filesystem::path scriptPath = dataDir.parent_path() / (dataDir.filename().string() + "-script.txt");
    std::ofstream(scriptPath) << script;
    const std::string cmd = binary + (headless ? " --headless" : "") + " --data-dir " + dataDir.string() +
                            " --script " + scriptPath.string() + " " + extraArgs + " 2>&1";
    GameRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) run.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    size_t start = 0;
    while (start < run.out.size()) {
        size_t end = run.out.find('\n', start);
        if (end == std::string::npos) end = run.out.size();
        if (run.out[start] == '{') run.dumps.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
        start = end + 1;
    }
    return run;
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

// Every object's position, in dump order.
inline std::vector<nlohmann::json> Positions(const nlohmann::json& dump) {
    std::vector<nlohmann::json> positions;
    for (const nlohmann::json& object : dump["objects"]) positions.push_back({object["path"], object["position"]});
    return positions;
}

}  // namespace testsupport
