/*
 * Checks the float settings "music" and "sound", which live in an in-memory registry and are
 * stored as decimal text under keys prefixed with settings_. The first use loads the registry from
 * the store; after that only Set changes it, and Set writes to both places. The overload with a
 * sample value reads the store directly and gives nothing when the key is absent. The fixture
 * closes the store and resets the registry around each test, and a temporary folder is opened only
 * where a value has to outlive a restart.
 */
#include "game/persistence/GameSettingsPrefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PlayerPrefs;
using game::GameSettingsPrefs;
namespace fs = std::filesystem;

namespace {

constexpr const char* UNKNOWN_KEY = "[GameSettings]: Unknown setting key!";

// Each test starts as a fresh process would: memory-only store, registry not loaded.
class GameSettingsPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Close();
        GameSettingsPrefs::ResetForTests();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        GameSettingsPrefs::ResetForTests();
        if (!dir.empty()) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    }
    // The folder is made on the first call and reused later, which lets Restart find the files of
    // the earlier run. mkdtemp replaces the X characters in pattern itself, so dir is copied only
    // afterwards.
    void OpenStore() {
        if (dir.empty()) {
            std::string pattern = (fs::temp_directory_path() / "ringfall-settings-XXXXXX").string();
            ASSERT_NE(mkdtemp(pattern.data()), nullptr);
            dir = pattern;
        }
        ASSERT_TRUE(PlayerPrefs::Open(dir));
    }
    // The registry must be forgotten too, or the value would come from memory and prove nothing
    // about the file.
    void Restart() {
        PlayerPrefs::Close();
        GameSettingsPrefs::ResetForTests();
        OpenStore();
    }
    std::string dir;
};

TEST_F(GameSettingsPrefsTest, FreshInstallReadsOneAndWritesNothing) {
    EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 1.0f);
    EXPECT_EQ(GameSettingsPrefs::Get<float>("sound"), 1.0f);
    EXPECT_EQ(GameSettingsPrefs::Get("sound", 0.0f), std::nullopt);
    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
}

TEST_F(GameSettingsPrefsTest, HalfVolumeSurvivesARestart) {
    OpenStore();
    GameSettingsPrefs::Set("sound", 0.5f);
    EXPECT_EQ(GameSettingsPrefs::Get<float>("sound"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("settings_sound"), "0.5");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(GameSettingsPrefs::Get<float>("sound"), 0.5f);
    EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 1.0f);
}

TEST_F(GameSettingsPrefsTest, SetStoresPlainShortestDecimalText) {
    // The text has the fewest digits that still give the same float, so 0.1f is "0.1" and not its
    // longer exact value, and there is no exponent even for 1e-7f.
    const std::vector<std::pair<float, std::string>> cases = {
        {1.0f, "1"},     {0.5f, "0.5"},        {0.0f, "0"},
        {0.1f, "0.1"},   {0.3f, "0.3"},        {-0.25f, "-0.25"},
        {2.0f, "2"},     {1e-7f, "0.0000001"}, {16777216.0f, "16777216"},
        {0.75f, "0.75"},
    };
    for (const auto& [value, text] : cases) {
        GameSettingsPrefs::Set("music", value);
        EXPECT_EQ(PlayerPrefs::GetString("settings_music"), text) << value;
    }
}

TEST_F(GameSettingsPrefsTest, TextFormReadsBackBitForBit) {
    std::mt19937 rng(99);
    std::vector<float> values = {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -0.0f};
    std::uniform_real_distribution<float> volume(0.0f, 1.0f);
    for (int i = 0; i < 500; ++i) values.push_back(volume(rng));
    // Random bit patterns reach exponents that volumes between 0 and 1 do not; infinities and NaN
    // are left out. The fixed seed repeats the same sequence in every run.
    for (int i = 0; i < 500; ++i) {
        uint32_t bits = static_cast<uint32_t>(rng());
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float value : values) {
        const std::string text = GameSettingsPrefs::ToText(value);
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        const auto back = GameSettingsPrefs::FromText(text, 0.0f);
        ASSERT_TRUE(back.has_value()) << text;
        const float read = std::get<float>(*back);
        // Bits are compared because -0.0f == 0.0f holds, so a lost sign would pass an ordinary
        // comparison.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0) << text;
    }
}

// What the registry loads from the text stored before its first use.
TEST_F(GameSettingsPrefsTest, StoredTextThatIsEmptyOrUnparsableKeepsTheDefault) {
    // The whole text must be a number with a point: "0.5x" is not read as 0.5, nor "1,5" as 1.5.
    const std::vector<std::pair<std::string, float>> cases = {
        {"0.5", 0.5f},  {"2", 2.0f},   {"", 1.0f},    {"abc", 1.0f}, {"0.5x", 1.0f},
        {" 0.5", 1.0f}, {"1,5", 1.0f}, {"0,5", 1.0f}, {"-", 1.0f},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE("stored: '" + text + "'");
        // The registry loads once, so it has to be reset before each new text or the first value
        // would stay.
        GameSettingsPrefs::ResetForTests();
        PlayerPrefs::SetString("settings_sound", text);
        LogCapture log;
        EXPECT_EQ(GameSettingsPrefs::Get<float>("sound"), expected);
        EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 1.0f);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    // Stored as an integer rather than text: not a setting's text, so the default stays.
    GameSettingsPrefs::ResetForTests();
    PlayerPrefs::SetInt("settings_music", 0);
    EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 1.0f);
}

TEST_F(GameSettingsPrefsTest, RegistryLoadsOnceAndThenChangesOnlyBySet) {
    PlayerPrefs::SetString("settings_music", "0.25");
    EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 0.25f);
    // Neither the new text nor the deletion reaches the registry, which keeps 0.25 from the first
    // read.
    PlayerPrefs::SetString("settings_music", "0.75");
    PlayerPrefs::DeleteAll();
    EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 0.25f);
    EXPECT_EQ(GameSettingsPrefs::Get("music", 0.0f), std::nullopt);  // reads the store, not the registry
    GameSettingsPrefs::Set("music", 0.5f);
    EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 0.5f);
    EXPECT_EQ(GameSettingsPrefs::Get("music", 0.0f), 0.5f);
}

TEST_F(GameSettingsPrefsTest, UnknownNameLogsAndWritesNothing) {
    LogCapture log;
    GameSettingsPrefs::Set("volume", 0.3f);
    EXPECT_EQ(GameSettingsPrefs::Get<float>("volume"), 0.0f);
    EXPECT_EQ(GameSettingsPrefs::Get("volume", 0.0f), std::nullopt);
    // One error for each of the three calls; the typed read yields 0 here, not the default of 1
    // that the known names have.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>(3, UNKNOWN_KEY));
    EXPECT_FALSE(PlayerPrefs::HasKey("settings_volume"));
    EXPECT_TRUE(PlayerPrefs::AllEntries().empty());
}

TEST_F(GameSettingsPrefsTest, SetWithAnotherTypeLogsAndChangesNothing) {
    LogCapture log;
    GameSettingsPrefs::Set("music", 0);  // an int where the setting is a float
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("settings_music"));
    EXPECT_EQ(GameSettingsPrefs::Get<float>("music"), 1.0f);
}

}  // namespace
