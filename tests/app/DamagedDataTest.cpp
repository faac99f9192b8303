#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "sdk/AnalyticsOutbox.h"
#include "support/GameProcess.h"

// The real game, headless, on a copy of the assets (and a data folder) where one file is cut
// short, zeroed or filled with random bytes: it must start, name the file in its log, fall
// back and reach the Game scene with exit status 0.
namespace {

namespace fs = std::filesystem;

enum class Damage { Truncated, Zeroed, Random };
const char* DamageName(Damage d) {
    return d == Damage::Truncated ? "truncated" : d == Damage::Zeroed ? "zeroed" : "random";
}

std::string Damaged(const std::string& bytes, Damage d, unsigned seed) {
    switch (d) {
        case Damage::Truncated: return bytes.substr(0, bytes.size() / 2);
        case Damage::Zeroed: return std::string(bytes.size(), '\0');
        case Damage::Random: {
            std::mt19937 random(seed);
            std::string out(bytes.size(), '\0');
            for (char& c : out) c = static_cast<char>(random() & 0xff);
            return out;
        }
    }
    return bytes;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The colour presets sit inside the level database: damage only their colour texts, so the
// file stays valid JSON and the presets' own checks are what answers.
std::string DamagedPresets(const std::string& levelDatabase, Damage d, unsigned seed) {
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(levelDatabase);
    for (auto& preset : root["levelColorPresets"])
        for (auto& [key, value] : preset.items())
            if (key != "name" && value.is_string()) {
                const std::string bad = Damaged(value.get<std::string>(), d, seed++);
                // Random bytes are rarely UTF-8; keep them as single bytes the JSON can carry.
                std::string text;
                for (unsigned char c : bad)
                    text += d == Damage::Random ? static_cast<char>(0x20 + c % 0x5f) : static_cast<char>(c);
                value = text;
            }
    return root.dump(2);
}

enum class Where { Assets, DataDir, Script };

struct FileCase {
    const char* label;
    Where where;
    const char* path;       // inside the assets copy or the data folder
    const char* namedAs;    // what the log line names; empty when the game does not read the file at start
    bool wholeFileOneLine;  // a whole damaged file gives exactly one line naming it
    bool presets = false;   // damage the colour presets inside the file instead of its bytes
};

const FileCase FILES[] = {
    {"preferences database", Where::DataDir, "prefs.db", "prefs.db", true},
    {"analytics outbox", Where::DataDir, "analytics.db", "analytics.db", true},
    // A bad device identifier is replaced by a fresh one, with one line saying so.
    {"device identifier", Where::DataDir, "device-id", "device-id", true},
    {"level database", Where::Assets, "Resources/LevelDatabase.json", "LevelDatabase.json", true},
    {"colour presets", Where::Assets, "Resources/LevelDatabase.json", "LevelDatabase.json", false, true},
    {"gameplay settings", Where::Assets, "Resources/ProjectData.json", "ProjectData.json", true},
    {"service settings", Where::Assets, "Resources/ServiceSettings.json", "ServiceSettings.json", true},
    {"a sound", Where::Assets, "Sounds/smash.wav", "smash.wav", true},
    {"the music", Where::Assets, "Sounds/music.ogg", "music.ogg", true},
    {"locale list", Where::Assets, "Localization/Locales.json", "Locales.json", true},
    {"English strings", Where::Assets, "Localization/en.json", "en.json", true},
    {"French strings", Where::Assets, "Localization/fr.json", "fr.json", true},
    // Read on demand by code that no scene runs at start: it must simply not get in the way.
    {"settings text", Where::Assets, "Resources/ProjectSettings.txt", "", false},
    {"script", Where::Script, "script.txt", "script line", true},
};

constexpr const char* SCRIPT = "wait 6\ndump scene\n";

struct Case {
    const FileCase* file;
    Damage damage;
    std::string name;
    testsupport::GameRun run;
};

class DamagedDataTest : public ::testing::Test {
protected:
    // Made once per process in the first test's own set-up, not in a suite set-up: gtest
    // reports the tests of a suite whose set-up failed as skipped, and CTest takes that
    // output for a skip. A failure here fails the test.
    void SetUp() override {
        if (!root.empty()) return;
        const fs::path made = fs::temp_directory_path() / ("ringfall-damaged-" + std::to_string(::getpid()));
        fs::remove_all(made);
        // A first run leaves a real store, outbox and device id to damage.
        const testsupport::GameRun seed = testsupport::RunGame(
            "pref-int lastLevel 2\npref-str selectedLocaleCode fr\npref-float volume 0.5\nwait 1\nquit\n",
            made / "seed");
        ASSERT_EQ(seed.status, 0) << seed.out;
        // The game's first event and its device id wait for a check on a worker thread, which
        // a loaded machine may not finish within the seed run: both are made here instead.
        const std::string dataPath = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath((made / "seed").string());
        engine::Application::deviceUniqueIdentifier();
        const bool stored = sdk::AnalyticsOutbox::Shared().Append("seed_event", {}, "seed", {});
        sdk::AnalyticsOutbox::CloseShared();
        engine::Application::SetPersistentDataPath(dataPath);
        ASSERT_TRUE(stored);
        for (const char* file : {"prefs.db", "analytics.db", "device-id"})
            ASSERT_GT(fs::file_size(made / "seed" / file), 0u) << file;
        root = made;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        if (!::testing::Test::HasFailure()) fs::remove_all(root, ec);
    }

    static fs::path root;
};

fs::path DamagedDataTest::root;

// Every line the game logged must be readable text: UTF-8, no control bytes such as line breaks from a damaged file.
bool Readable(const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t') return false;
            ++i;
            continue;
        }
        const size_t length = c >= 0xf0 && c < 0xf5 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
        if (length == 0 || c >= 0xf5 || i + length > line.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(line[i + k]) & 0xc0) != 0x80) return false;
        i += length;
    }
    return true;
}

std::vector<std::string> LogLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind('{', 0) != 0) lines.push_back(line);
    return lines;
}

TEST_F(DamagedDataTest, TheGameStartsNamesTheFileAndFallsBack) {
    const fs::path assets = fs::path(RINGFALL_ASSETS_DIR);
    std::vector<Case> cases;
    for (const FileCase& file : FILES)
        for (Damage d : {Damage::Truncated, Damage::Zeroed, Damage::Random})
            cases.push_back({&file, d, std::string(file.label) + " " + DamageName(d), {}});

    // Each case gets its own assets copy and data folder; the games run side by side.
    auto runCase = [&](size_t i) {
        Case& c = cases[i];
        const fs::path dir = root / ("case" + std::to_string(i));
        const fs::path caseAssets = dir / "assets";
        const fs::path data = dir / "data";
        fs::create_directories(dir);
        fs::copy(assets, caseAssets, fs::copy_options::recursive);
        fs::copy(root / "seed", data, fs::copy_options::recursive);
        fs::remove(data / "ringfall.log");
        const unsigned seed = static_cast<unsigned>(i) * 7919u + 1u;
        std::string script = SCRIPT;
        if (c.file->where == Where::Script) {
            script = Damaged(script, c.damage, seed);
        } else {
            const fs::path target = (c.file->where == Where::Assets ? caseAssets : data) / c.file->path;
            const std::string original = ReadFile(target);
            WriteFile(target,
                      c.file->presets ? DamagedPresets(original, c.damage, seed) : Damaged(original, c.damage, seed));
        }
        try {
            c.run = testsupport::RunGame(script, data, "--assets " + caseAssets.string());
        } catch (const std::exception& e) {
            c.run.status = -2;
            c.run.out += std::string("\nunreadable dump line: ") + e.what();
        }
    };
    testsupport::ForEachInParallel(cases.size(), runCase);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = LogLines(c.run.out);
        for (const std::string& line : lines) EXPECT_TRUE(Readable(line)) << "unreadable log line: " << line;
        const std::string named = c.file->namedAs;
        const auto namingLines = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            const bool problem = line.rfind("[E] ", 0) == 0 || line.rfind("[W] ", 0) == 0;
            return problem && !named.empty() && line.find(named) != std::string::npos;
        });

        if (c.file->where == Where::Script) {
            // A script that no longer parses is not run: exit status 2 and one line naming the line.
            if (c.run.status == 2) {
                EXPECT_EQ(namingLines, 1) << c.run.out;
            } else {
                EXPECT_EQ(c.run.status, 0) << c.run.out;
            }
            continue;
        }
        EXPECT_EQ(c.run.status, 0) << c.run.out;
        ASSERT_FALSE(c.run.dumps.empty()) << c.run.out;
        const nlohmann::json& scenes = c.run.dumps.back()["scenes"];
        EXPECT_NE(std::find(scenes.begin(), scenes.end(), "Game"), scenes.end()) << c.run.out;
        if (named.empty()) continue;
        if (c.file->wholeFileOneLine) {
            EXPECT_EQ(namingLines, 1) << c.run.out;
        } else {
            EXPECT_GE(namingLines, 1) << c.run.out;
        }
    }
}

}  // namespace
