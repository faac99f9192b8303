/*
 * Checks the path from level JSON to playable levels: loading parses and repairs the text, Init()
 * links levels to their ring types, and GetLevel() picks a colour preset when a level is asked
 * for. Damage to the overall structure replaces the whole database with a built-in one, while a
 * fault inside one level or preset is repaired in place and the rest is kept. The bad-file table
 * pins the exact log line and the fallback for each case. Levels hold plain pointers to ring types
 * and presets, so the tests also watch where those point after a copy.
 */
#include "game/gameplay/LevelDatabase.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using game::Level;
using game::LevelDatabase;

// A small valid file the bad-file cases below each break in one place.
std::string File(const std::string& types, const std::string& presets, const std::string& levels) {
    // The three arguments are pasted in as raw JSON, so a case can pass an empty array or a wrong
    // value for one section and keep the other two valid.
    return "{\"levelPlatformTypes\": " + types + ", \"levelColorPresets\": " + presets + ", \"levels\": " + levels +
           "}";
}
const std::string TYPES =
    R"([{"name": "Ring8", "elementsAmount": 8, "ringTemplate": "Ring8"},
        {"name": "Ring10", "elementsAmount": 10, "ringTemplate": "Ring10"},
        {"name": "Ring12", "elementsAmount": 12, "ringTemplate": "Ring12"}])";
const std::string PRESETS =
    R"([{"startColor": "#FF0000", "endColor": "#00FF00", "cameraStartColor": "#0000FF", "cameraEndColor": "#000000"}])";
const std::string LEVELS =
    R"([{"levelPlatformTypeID": 0, "levelPlatformsData": ["00000000", "10000000"]},
        {"levelPlatformTypeID": 2, "levelPlatformsData": ["000000000000", "000000000001", [0, 1, 2, 255]]}])";

// Builds a database in memory without the loader. Levels 0, 1 and 2 get ring types 0, 1 and 0, and
// nothing is linked until the caller runs Init().
LevelDatabase ThreeLevels(int presets) {
    LevelDatabase db;
    db.levelPlatformTypes = {{"Ring8", 8, "Ring8"}, {"Ring12", 12, "Ring12"}};
    for (int i = 0; i < 3; ++i) {
        Level level;
        level.levelPlatformTypeID = i % 2;
        level.levelPlatformsData = {game::LevelBytes({0, 0, 1})};
        db.levels.push_back(level);
    }
    // A separate object per preset, so tests can tell the presets apart by address although their
    // contents are equal.
    for (int i = 0; i < presets; ++i) db.levelColorPresets.push_back(std::make_shared<game::LevelColorPreset>());
    return db;
}

TEST(LevelDatabaseTest, GetLevelReturnsNoneOutsideTheListAndDrawsNoPreset) {
    LevelDatabase db = ThreeLevels(2);
    db.Init();
    // A pointer to the stored level, not to a copy, which is why the preset chosen by this call
    // can be read from db.levels on the next line.
    EXPECT_EQ(db.GetLevel(2), &db.levels[2]);
    EXPECT_NE(db.levels[2].levelColorPreset, nullptr);
    EXPECT_EQ(db.GetLevel(3), nullptr);
    EXPECT_EQ(db.GetLevel(-1), nullptr);
    EXPECT_EQ(db.GetLevel(INT32_MIN), nullptr);
    // Level 0 was never asked for. Init() alone leaves its preset null, and the rejected indices
    // must not have touched it either.
    EXPECT_EQ(db.levels[0].levelColorPreset, nullptr);
}

TEST(LevelDatabaseTest, InitLinksEveryLevelToItsRingType) {
    LevelDatabase db = ThreeLevels(1);
    db.Init();
    // Compared by address: the level points into the vector of ring types. Growing that vector
    // after Init() could move its elements and leave these pointers dangling.
    EXPECT_EQ(db.levels[0].levelPlatformType, &db.levelPlatformTypes[0]);
    EXPECT_EQ(db.levels[1].levelPlatformType, &db.levelPlatformTypes[1]);
    EXPECT_EQ(db.levels[2].levelPlatformType, &db.levelPlatformTypes[0]);
}

TEST(LevelDatabaseTest, WithOnePresetEveryLevelCarriesIt) {
    LevelDatabase db = ThreeLevels(1);
    db.Init();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(db.GetLevel(i)->levelColorPreset, db.levelColorPresets[0].get());
}

TEST(LevelDatabaseTest, EveryCallDrawsAPresetAnewFromTheWholeList) {
    // A fixed seed makes the draws repeat from run to run, so the test cannot fail by chance.
    engine::Random::InitState(7);
    LevelDatabase db = ThreeLevels(3);
    db.Init();
    std::set<const game::LevelColorPreset*> seen;
    // The same level is asked for each time, so three different presets can only turn up if every
    // call draws again instead of keeping the first choice.
    for (int i = 0; i < 200; ++i) seen.insert(db.GetLevel(0)->levelColorPreset);
    EXPECT_EQ(seen.size(), 3u);
}

TEST(LevelDatabaseTest, ACopyPointsIntoItsOwnRingTypes) {
    LevelDatabase copy;
    {
        LevelDatabase db = ThreeLevels(1);
        db.Init();
        // Gives level 1 a preset, so that the copy has both kinds of pointer to carry over.
        db.GetLevel(1);
        // The source dies at the closing brace. Pointers taken over unchanged would still aim at
        // its ring types, so the copy has to aim them at its own vector.
        copy = db;
    }
    EXPECT_EQ(copy.levels[1].levelPlatformType, &copy.levelPlatformTypes[1]);
    EXPECT_EQ(copy.levels[1].levelColorPreset, copy.levelColorPresets[0].get());
}

TEST(LevelDatabaseTest, AGoodFileLoadsWithoutAnErrorLine) {
    LogCapture log;
    LevelDatabase db = LevelDatabase::LoadFromText(File(TYPES, PRESETS, LEVELS), "good.json");
    db.Init();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    ASSERT_EQ(db.levels.size(), 2u);
    EXPECT_EQ(db.levels[1].levelPlatformType->ringTemplate, "Ring12");
    // In the string form each character is one part, first character first: "10000000" makes part
    // 0 a 1 and the other seven 0.
    EXPECT_EQ(db.levels[0].levelPlatformsData[1].data, (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0}));
    // Fewer bytes than parts is allowed, and bytes of 2 and up are kept.
    EXPECT_EQ(db.levels[1].levelPlatformsData[2].data, (std::vector<std::uint8_t>{0, 1, 2, 255}));
    const auto& preset = *db.levelColorPresets[0];
    EXPECT_EQ(preset.startColor, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(preset.cameraStartColor, engine::Color(0, 0, 1, 1));
}

TEST(LevelDatabaseTest, APresetWithoutColoursIsOpaqueWhite) {
    LogCapture log;
    // The preset is an empty object rather than a missing one. Absent colours count as defaults,
    // not as faults, so no error line is expected.
    LevelDatabase db = LevelDatabase::LoadFromText(File(TYPES, "[{}]", LEVELS), "good.json");
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(db.levelColorPresets[0]->endColor, engine::Color::White());
    EXPECT_EQ(db.levelColorPresets[0]->cameraEndColor, engine::Color::White());
}

struct BadFile {
    // Becomes the last piece of the gtest test name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::string text;
    // The complete log line, compared character by character; rewording a loader message means
    // changing it here as well.
    std::string error;
    // Checks the fallback the loader chose.
    std::function<void(const LevelDatabase&)> check;
};

// The built-in database: one level of 20 rings with eight breakable parts each, one preset and
// three ring types. The ASSERT guards the levels[0] access below; as usual in gtest it leaves only
// this helper, and the calling test goes on.
void ExpectBuiltIn(const LevelDatabase& db) {
    ASSERT_EQ(db.levels.size(), 1u);
    EXPECT_EQ(db.levels[0].levelPlatformsData.size(), 20u);
    for (const auto& ring : db.levels[0].levelPlatformsData) EXPECT_EQ(ring.data, std::vector<std::uint8_t>(8, 0));
    EXPECT_EQ(db.levelColorPresets.size(), 1u);
    EXPECT_EQ(db.levelPlatformTypes.size(), 3u);
}

class LevelDatabaseBadFileTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(LevelDatabaseBadFileTest, GivesOneErrorLineAndFallsBack) {
    const BadFile& bad = GetParam();
    LogCapture log;
    LevelDatabase db = LevelDatabase::LoadFromText(bad.text, "levels.json");
    // Comparing the whole list also fails on a second error line, so one fault must not set off
    // follow-up messages.
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{bad.error});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    // Runs before Init(), so it sees what the loader itself left behind.
    bad.check(db);
    // Whatever went wrong, the result is playable.
    ASSERT_FALSE(db.levels.empty());
    ASSERT_FALSE(db.levelColorPresets.empty());
    db.Init();
    for (const Level& level : db.levels) {
        ASSERT_NE(level.levelPlatformType, nullptr);
        EXPECT_FALSE(level.levelPlatformsData.empty());
        // A ring may have fewer bytes than its type has parts, but never more, since a surplus
        // byte would have no part to apply to.
        for (const auto& ring : level.levelPlatformsData)
            EXPECT_LE(ring.data.size(), static_cast<size_t>(level.levelPlatformType->elementsAmount));
    }
}

// The first eight cases lose the whole file; the others repair one spot. Messages count levels
// from 1 but rings, ring types and presets from 0, so "level 1 ring 3" is
// levels[0].levelPlatformsData[3]. Byte positions count from 1 and may lie just past the end: the
// text of the first case has 12 bytes and is reported at byte 13.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelDatabaseBadFileTest,
    ::testing::Values(
        BadFile{"SyntaxError", "{\"levels\": [",
                "LevelDatabase: levels.json: malformed file (JSON syntax error at byte 13); using the built-in level",
                ExpectBuiltIn},
        BadFile{"Empty", "",
                "LevelDatabase: levels.json: malformed file (JSON syntax error at byte 1); using the built-in level",
                ExpectBuiltIn},
        BadFile{"NumberTooLarge", "{\"levels\": [1e400]}",
                "LevelDatabase: levels.json: malformed file (a number too large); using the built-in level",
                ExpectBuiltIn},
        BadFile{"NotAnObject", "[1, 2]",
                "LevelDatabase: levels.json: malformed file (not a JSON object); using the built-in level",
                ExpectBuiltIn},
        BadFile{
            "NoLevels", File(TYPES, PRESETS, "[]"),
            "LevelDatabase: levels.json: malformed file ('levels' must be a non-empty array); using the built-in level",
            ExpectBuiltIn},
        BadFile{
            "NoRingTypes", File("[]", PRESETS, LEVELS),
            "LevelDatabase: levels.json: malformed file ('levelPlatformTypes' must be a non-empty array); using the "
            "built-in level",
            ExpectBuiltIn},
        BadFile{
            "ZeroParts", File(R"([{"name": "Ring0", "elementsAmount": 0, "ringTemplate": "Ring8"}])", PRESETS, LEVELS),
            "LevelDatabase: levels.json: malformed file (ring type 0: 'elementsAmount' must be a whole number from 1 "
            "to 64); using the built-in level",
            ExpectBuiltIn},
        BadFile{
            "NoTemplate", File(R"([{"name": "Ring8", "elementsAmount": 8}])", PRESETS, LEVELS),
            "LevelDatabase: levels.json: malformed file (ring type 0: 'ringTemplate' must name a template); using the "
            "built-in level",
            ExpectBuiltIn},
        BadFile{
            "TypeIdOutsideTheList", File(TYPES, PRESETS, R"([{"levelPlatformTypeID": 0, "levelPlatformsData": ["0"]},
                                         {"levelPlatformTypeID": 3, "levelPlatformsData": ["00000001"]}])"),
            "LevelDatabase: levels.json: level 2: ring type 3 is not one of the 3 ring types; using type 0",
            [](const LevelDatabase& db) {
                // Three ring types make 0 to 2 the valid ids, so 3 is the first one out of range.
                EXPECT_EQ(db.levels[1].levelPlatformTypeID, 0);
                // Only the type id is replaced; the level's own ring bytes survive.
                EXPECT_EQ(db.levels[1].levelPlatformsData[0].data, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 1}));
            }},
        BadFile{"NegativeTypeId", File(TYPES, PRESETS, R"([{"levelPlatformTypeID": -1, "levelPlatformsData": ["0"]}])"),
                "LevelDatabase: levels.json: level 1: ring type -1 is not one of the 3 ring types; using type 0",
                [](const LevelDatabase& db) { EXPECT_EQ(db.levels[0].levelPlatformTypeID, 0); }},
        BadFile{"TypeIdNotANumber",
                File(TYPES, PRESETS, R"([{"levelPlatformTypeID": "2", "levelPlatformsData": ["0"]}])"),
                "LevelDatabase: levels.json: level 1: ring type id \"2\" is not a whole number; using type 0",
                [](const LevelDatabase& db) { EXPECT_EQ(db.levels[0].levelPlatformTypeID, 0); }},
        BadFile{"EmptyPresetList", File(TYPES, "[]", LEVELS),
                "LevelDatabase: levels.json: no colour presets; using the built-in preset",
                [](const LevelDatabase& db) {
                    EXPECT_EQ(db.levelColorPresets.size(), 1u);
                    // Missing presets do not cost the levels: both from the file are still there.
                    EXPECT_EQ(db.levels.size(), 2u);
                }},
        BadFile{"TooManyBytes", File(TYPES, PRESETS, R"([{"levelPlatformTypeID": 2, "levelPlatformsData":
                                           ["000000000000", "000000000000", "000000000000", "1000000000011"]}])"),
                "LevelDatabase: levels.json: level 1 ring 3: 13 bytes but ring type 'Ring12' has 12 parts",
                [](const LevelDatabase& db) {
                    // The first 12 of the 13 bytes are kept and the last is cut off. The ring is
                    // not replaced as a whole, unlike one with unreadable data.
                    EXPECT_EQ(db.levels[0].levelPlatformsData[3].data,
                              (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
                }},
        BadFile{"BadRingCharacter",
                File(TYPES, PRESETS, R"([{"levelPlatformTypeID": 0, "levelPlatformsData": ["0", "01x1"]}])"),
                "LevelDatabase: levels.json: level 1 ring 1: bad ring data \"01x1\"; using breakable parts",
                [](const LevelDatabase& db) {
                    // One bad character discards the whole ring, including its readable 1s. The
                    // replacement has one zero for each of the eight parts of ring type 0.
                    EXPECT_EQ(db.levels[0].levelPlatformsData[1].data, std::vector<std::uint8_t>(8, 0));
                }},
        BadFile{"ByteAbove255",
                File(TYPES, PRESETS, R"([{"levelPlatformTypeID": 0, "levelPlatformsData": [[0, 256]]}])"),
                "LevelDatabase: levels.json: level 1 ring 0: bad ring data [0,256]; using breakable parts",
                [](const LevelDatabase& db) {
                    EXPECT_EQ(db.levels[0].levelPlatformsData[0].data, std::vector<std::uint8_t>(8, 0));
                }},
        BadFile{"NoRings", File(TYPES, PRESETS, R"([{"levelPlatformTypeID": 1, "levelPlatformsData": []}])"),
                "LevelDatabase: levels.json: level 1: no rings; using 20 breakable rings",
                [](const LevelDatabase& db) {
                    EXPECT_EQ(db.levels[0].levelPlatformsData.size(), 20u);
                    // Ring type 1 has ten parts, so the substitute rings are ten bytes long; the
                    // fallback follows the level's type rather than a fixed size.
                    EXPECT_EQ(db.levels[0].levelPlatformsData[0].data, std::vector<std::uint8_t>(10, 0));
                }},
        BadFile{"BadColour", File(TYPES, R"([{"startColor": "#GG0000", "endColor": "#00FF00"}])", LEVELS),
                "LevelDatabase: levels.json: colour preset 0: bad startColor \"#GG0000\"; using white",
                [](const LevelDatabase& db) {
                    EXPECT_EQ(db.levelColorPresets[0]->startColor, engine::Color::White());
                    // The other colour of the same preset is read normally; white replaces only
                    // the bad one.
                    EXPECT_EQ(db.levelColorPresets[0]->endColor, engine::Color(0, 1, 0, 1));
                }},
        BadFile{"ColourChannelOutOfRange", File(TYPES, R"([{"endColor": [1, 0.5, 2]}])", LEVELS),
                "LevelDatabase: levels.json: colour preset 0: bad endColor [1,0.5,2]; using white",
                [](const LevelDatabase& db) { EXPECT_EQ(db.levelColorPresets[0]->endColor, engine::Color::White()); }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(LevelDatabaseTest, AnUnreadableAssetGivesTheBuiltInDatabase) {
    LogCapture log;
    LevelDatabase db = LevelDatabase::LoadFromAsset("Resources/NoSuchLevels.json");
    EXPECT_EQ(
        log.Texts(LogLevel::Error),
        std::vector<std::string>{"LevelDatabase: Resources/NoSuchLevels.json: not found; using the built-in level"});
    // A file that cannot be found ends in the same database as a malformed one, so callers need no
    // separate path for it.
    ExpectBuiltIn(db);
}

TEST(LevelDatabaseTest, TheShippedFileLoadsCleanly) {
    LogCapture log;
    LevelDatabase db = LevelDatabase::LoadFromAsset();
    db.Init();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_GE(db.levels.size(), 100u);
    EXPECT_GE(db.levelColorPresets.size(), 8u);
    // Collected as a set, because the order of the ring types in the file is free and only the
    // presence of 8, 10 and 12 parts matters.
    std::set<int> partCounts;
    for (const auto& type : db.levelPlatformTypes) partCounts.insert(type.elementsAmount);
    EXPECT_TRUE(partCounts.count(8) && partCounts.count(10) && partCounts.count(12));
    for (const Level& level : db.levels) {
        EXPECT_GE(level.levelPlatformsData.size(), 20u);
        // Every part gets a byte of 0 or 1, so no ring depends on what a pooled ring showed before.
        for (const auto& ring : level.levelPlatformsData) {
            // Stricter than the loader, which accepts short rings: the shipped levels must give a
            // byte for every part.
            EXPECT_EQ(ring.data.size(), static_cast<size_t>(level.levelPlatformType->elementsAmount));
            for (auto b : ring.data) EXPECT_LE(b, 1);
        }
    }
}

}  // namespace
