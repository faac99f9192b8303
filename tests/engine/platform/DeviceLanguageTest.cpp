/*
 * Checks how locale tags, an override and typed text become a SystemLanguage. A preferred-locale
 * source feeds FromLocale, the first locale that maps to a known language is kept as the current
 * one, and an override set by hand goes before it. Source, override and kept answer are static
 * state shared by the tests, so the fixture clears them after each one. Parse and the name
 * functions are checked separately, as pure conversions.
 */
#include "engine/platform/DeviceLanguage.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class DeviceLanguageTest : public ::testing::Test {
protected:
    // Runs even when a test stops at a failed assertion, so no override or locale source,
    // including one whose lambda refers to a dead local, reaches the next test.
    ~DeviceLanguageTest() override {
        DeviceLanguage::SetOverride(std::nullopt);
        DeviceLanguage::SetLocalesSource(nullptr);
    }
};

}  // namespace

TEST_F(DeviceLanguageTest, PreferredLocalesMapOntoTheEnumeration) {
    struct Case {
        const char* language;
        const char* country;
        SystemLanguage expected;
    };
    // The country decides the Chinese script: CN and SG give Simplified, TW and HK Traditional,
    // and no country leaves plain Chinese. The EN/us row shows that letter case is ignored.
    for (const Case& c :
         {Case{"zh", "CN", SystemLanguage::ChineseSimplified}, Case{"zh", "SG", SystemLanguage::ChineseSimplified},
          Case{"zh", "TW", SystemLanguage::ChineseTraditional}, Case{"zh", "HK", SystemLanguage::ChineseTraditional},
          Case{"zh", "", SystemLanguage::Chinese}, Case{"nb", "NO", SystemLanguage::Norwegian},
          Case{"nn", "", SystemLanguage::Norwegian}, Case{"pt", "BR", SystemLanguage::Portuguese},
          Case{"iw", "", SystemLanguage::Hebrew}, Case{"sr", "RS", SystemLanguage::SerboCroatian},
          Case{"EN", "us", SystemLanguage::English}, Case{"fa", "IR", SystemLanguage::Unknown},
          Case{"ur", "PK", SystemLanguage::Unknown}, Case{"", "", SystemLanguage::Unknown}})
        EXPECT_EQ(DeviceLanguage::FromLocale(c.language, c.country), c.expected) << c.language << "_" << c.country;
}

TEST_F(DeviceLanguageTest, TheFirstKnownPreferredLocaleWinsAndTheOverrideBeatsIt) {
    int reads = 0;
    DeviceLanguage::SetLocalesSource([&reads] {
        ++reads;
        return std::vector<PreferredLocale>{{"ur", "PK"}, {"de", "AT"}, {"en", "GB"}};
    });
    // Urdu maps to Unknown and is passed over, so de_AT decides although en_GB is also known.
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::German);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::German);
    EXPECT_EQ(reads, 1) << "read once, then kept";
    DeviceLanguage::SetOverride(SystemLanguage::Hebrew);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Hebrew);
    DeviceLanguage::SetOverride(std::nullopt);
    // Replacing the source also drops the kept German answer; otherwise the last expectation would
    // still read German.
    DeviceLanguage::SetLocalesSource(nullptr);
    EXPECT_EQ(DeviceLanguage::Current(), SystemLanguage::Unknown);
}

TEST_F(DeviceLanguageTest, TheCommandLineAcceptsNamesAndCodes) {
    // A script subtag outranks the region: zh-Hans-HK is Simplified, while HK alone means
    // Traditional. Unrecognised text gives nullopt, which stays distinct from the accepted name
    // "Unknown".
    const std::pair<const char*, std::optional<SystemLanguage>> cases[] = {
        {"Arabic", SystemLanguage::Arabic},
        {"chinesesimplified", SystemLanguage::ChineseSimplified},
        {"NORWEGIAN", SystemLanguage::Norwegian},
        {"Unknown", SystemLanguage::Unknown},
        {"he", SystemLanguage::Hebrew},
        {"pt-BR", SystemLanguage::Portuguese},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},
        {"zh", SystemLanguage::Chinese},
        {"Klingon", std::nullopt},
        {"fa", std::nullopt},
        {"", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(DeviceLanguage::Parse(text), expected) << text;
}

TEST_F(DeviceLanguageTest, LowerCaseNamesAreWhatTheGameCompares) {
    EXPECT_EQ(SystemLanguageLowerName(SystemLanguage::ChineseTraditional), "chinesetraditional");
    EXPECT_EQ(SystemLanguageLowerName(SystemLanguage::SerboCroatian), "serbocroatian");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
    // The loop relies on Unknown being the last enumerator and on values running from 0 without
    // gaps.
    for (int i = 0; i <= static_cast<int>(SystemLanguage::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        EXPECT_EQ(SystemLanguageFromName(SystemLanguageName(language)), language) << i;
    }
}
