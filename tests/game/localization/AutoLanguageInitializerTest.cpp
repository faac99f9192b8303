#include "game/localization/AutoLanguageInitializer.h"

#include "LocalizationTestSupport.h"

using namespace engine;
using game::AutoLanguageInitializer;
using l10ntest::LocalizationFixture;

namespace {

struct FirstRunCase {
    const char* label;
    std::vector<std::string> locales;
    SystemLanguage device;
    std::string expectedCode;
    std::optional<int> expectedIndex;
    std::vector<std::string> expectedInfo;
    std::vector<std::string> expectedWarnings;
};

class AutoLanguageInitializerTest : public LocalizationFixture,
                                    public ::testing::WithParamInterface<FirstRunCase> {};

}  // namespace

TEST_P(AutoLanguageInitializerTest, FirstRunChoosesByTheDeviceLanguage) {
    const FirstRunCase& c = GetParam();
    UseLocales(c.locales);
    Device(c.device);
    Make<AutoLanguageInitializer>();
    Frames();
    EXPECT_EQ(SelectedCode(), c.expectedCode);
    EXPECT_EQ(StoredIndex(), c.expectedIndex);
    EXPECT_EQ(Lines(LogLevel::Info), c.expectedInfo);
    EXPECT_EQ(Lines(LogLevel::Warning), c.expectedWarnings);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, AutoLanguageInitializerTest,
    ::testing::Values(
        FirstRunCase{"Chinese", {"en", "zh-cn"}, SystemLanguage::Chinese, "zh-cn", 1, {"Matched locale: zh-cn"}, {}},
        FirstRunCase{"ChineseSimplified", {"en", "zh-cn"}, SystemLanguage::ChineseSimplified, "zh-cn", 1,
                     {"Matched locale: zh-cn"}, {}},
        FirstRunCase{"ChineseTraditional", {"en", "zh-cn"}, SystemLanguage::ChineseTraditional, "zh-cn", 1,
                     {"Matched locale: zh-cn"}, {}},
        FirstRunCase{"UpperCaseChineseCode", {"en", "ZH-TW"}, SystemLanguage::ChineseTraditional, "ZH-TW", 1,
                     {"Matched locale: zh-tw"}, {}},
        // "fr" does not contain "french": no rule matches.
        FirstRunCase{"FrenchHasNoMatch", {"en", "fr"}, SystemLanguage::French, "en", 0, {},
                     {"No device language match. Defaulted to English."}},
        // The code contains the whole lower-cased language name.
        FirstRunCase{"CodeContainsTheName", {"fr", "English-GB"}, SystemLanguage::English, "English-GB", 1,
                     {"Matched locale: english-gb"}, {}},
        FirstRunCase{"EnglishFoundLowerCased", {"de", "EN-us"}, SystemLanguage::Japanese, "EN-us", 1, {},
                     {"No device language match. Defaulted to English."}},
        FirstRunCase{"NoMatchAndNoEnglish", {"de", "fr"}, SystemLanguage::Japanese, "(none)", std::nullopt, {},
                     {"No valid locale found."}},
        FirstRunCase{"EmptyList", {}, SystemLanguage::English, "(none)", std::nullopt, {}, {"No valid locale found."}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(LocalizationFixture, AutoLanguageInitializerKeepsAValidSavedIndexSilently) {
    UseLocales({"en", "fr", "nb-no"});
    Device(SystemLanguage::French);
    SaveIndex(2);
    Make<AutoLanguageInitializer>();
    Frames();
    EXPECT_EQ(SelectedCode(), "nb-no") << "a saved Norwegian choice is kept";
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(LocalizationFixture, AutoLanguageInitializerTreatsASavedIndexOutsideTheListAsAbsent) {
    for (int saved : {3, -1}) {
        PlayerPrefs::DeleteAll();
        log.Clear();
        UseLocales({"de", "zh-cn", "en"});
        Device(SystemLanguage::ChineseSimplified);
        SaveIndex(saved);
        Make<AutoLanguageInitializer>();
        Frames();
        EXPECT_EQ(SelectedCode(), "zh-cn") << "saved " << saved;
        EXPECT_EQ(StoredIndex(), 1) << "saved " << saved;
        EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Matched locale: zh-cn"});
    }
}
