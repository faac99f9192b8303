#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the real game binary headless with a script and collects what it prints.
RunResult RunGame(const std::string& script, const std::string& extraArgs = "") {
    const auto dir = std::filesystem::temp_directory_path() / ("ringfall-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto scriptPath = dir / "script.txt";
    std::ofstream(scriptPath) << script;
    const std::string cmd = std::string(RINGFALL_BINARY) + " --headless --data-dir " + (dir / "data").string() +
                            " --script " + scriptPath.string() + " " + extraArgs + " 2>&1";
    RunResult r;
    FILE* pipe = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) r.out.append(buf.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (!line.empty() && line[0] == '{') lines.push_back(nlohmann::json::parse(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace

TEST(HeadlessRunTest, ScriptWritesPreferencesThatSurviveTheNextRun) {
    RunResult first = RunGame("frames 2\npref-int lastLevel 7\npref-str selectedLocaleCode fr\ndump scene\nquit\n");
    ASSERT_EQ(first.status, 0) << first.out;
    const auto lines = JsonLines(first.out);
    ASSERT_EQ(lines.size(), 1u) << first.out;
    EXPECT_EQ(lines[0]["scenes"][0], "Init");
    EXPECT_TRUE(lines[0]["objects"].is_array());

    RunResult second = RunGame("dump prefs\n");
    ASSERT_EQ(second.status, 0) << second.out;
    const auto prefs = JsonLines(second.out);
    ASSERT_EQ(prefs.size(), 1u) << second.out;
    EXPECT_EQ(prefs[0]["prefs"]["lastLevel"], 7);
    EXPECT_EQ(prefs[0]["prefs"]["selectedLocaleCode"], "fr");
}

TEST(HeadlessRunTest, MalformedScriptExitsWithStatusTwoNamingTheLine) {
    RunResult r = RunGame("frames 1\nfly away\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("[E] script line 2: unknown command 'fly'"), std::string::npos) << r.out;
}

TEST(HeadlessRunTest, HelpListsTheOptions) {
    FILE* pipe = popen((std::string(RINGFALL_BINARY) + " --help").c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    EXPECT_EQ(pclose(pipe), 0);
    for (const char* option : {"--headless", "--script", "--data-dir", "--dt", "--seed"})
        EXPECT_NE(out.find(option), std::string::npos) << option;
}
