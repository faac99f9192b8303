/*
 * Loads project settings from JSON, first the shipped asset and then small broken files. A bad
 * field costs only that field, while a text that cannot be parsed or is not an object costs the
 * whole file; in both cases one error is logged and the initial values stay.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "game/persistence/ProjectData.h"

using namespace game;

TEST(ProjectDataTest, ShippedAssetLoadsWithItsSoundsAndNoErrors) {
    engine::LogCapture capture;
    auto data = ProjectData::Load("Resources/ProjectData.json");
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(data->comboRequireColums, 20);
    ASSERT_TRUE(data->destructAudioClip);
    EXPECT_TRUE(data->winSound);
    EXPECT_TRUE(data->perfectAudioClip);
    EXPECT_TRUE(data->impactAudioClip);
}

TEST(ProjectDataTest, BadFieldsKeepTheirInitialValuesWithOneLineEach) {
    const auto dir = std::filesystem::temp_directory_path() / ("ringfall-pd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The asset root is shared by the whole process, so it is put back at the end for later tests.
    const std::string previous = engine::Assets::Root();
    engine::Assets::SetRoot(dir.string());
    struct Case {
        const char* text;
        const char* expected;
    };
    // The unclosed object is 22 bytes long, so byte 23 lies just past its end. 1e400 exceeds the
    // range of a double and fails the whole parse, not just its field.
    const Case cases[] = {
        {"{\"comboRequireColums\": \"many\"}",
         "ProjectData: pd.json: field 'comboRequireColums' is not an integer; using its initial value"},
        {"{\"comboActiveTime\": -1}",
         "ProjectData: pd.json: field 'comboActiveTime' is out of range; using its initial value"},
        {"{\"isOrthographicCamera\": 1}",
         "ProjectData: pd.json: field 'isOrthographicCamera' is not true or false; using its initial value"},
        {"{\"comboStartColums\": 2", "ProjectData: pd.json: not valid JSON (byte 23); using the initial settings"},
        {"[1]", "ProjectData: pd.json: expected an object; using the initial settings"},
        {"{\"comboActiveTime\": 1e400}",
         "ProjectData: pd.json: not valid JSON (a number too large); using the initial settings"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before Load reads it.
        std::ofstream(dir / "pd.json") << c.text;
        engine::LogCapture capture;
        auto data = ProjectData::Load("pd.json");
        EXPECT_EQ(capture.Texts(engine::LogLevel::Error), std::vector<std::string>{c.expected}) << c.text;
        EXPECT_EQ(data->comboRequireColums, 20);
        EXPECT_FLOAT_EQ(data->comboActiveTime, 2.5f);
        EXPECT_FALSE(data->isOrthographicCamera);
    }
    engine::Assets::SetRoot(previous);
    std::filesystem::remove_all(dir);
}
