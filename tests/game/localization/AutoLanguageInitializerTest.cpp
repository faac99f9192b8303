/*
 * Runs the initializer for a few frames against a chosen locale list, device language and saved
 * index, then checks the selected locale, the stored index and the log. A saved index inside the
 * list wins without a log line; otherwise the device language decides, and English is the
 * fallback. One table covers these rules on small lists, a second runs device languages against
 * the shipped list, and single tests cover saved indices. Locales, device and saved index are set
 * before the frames run, because the component does its work in them.
 */
#include "game/localization/AutoLanguageInitializer.h"

#include "LocalizationTestSupport.h"

#include <algorithm>

using namespace engine;
using game::AutoLanguageInitializer;
using l10ntest::LocalizationFixture;

namespace {

// One row of the first-run table. Both log lists are compared whole, so an empty list asserts that
// nothing was logged at that level.
struct FirstRunCase {
    // Becomes part of the test's name, so it must be unique in the table and hold no spaces or
    // hyphens.
    const char* label;
    std::vector<std::string> locales;
    SystemLanguage device;
    // Spelled as in the locale list, letter case included, while the "Matched locale" line is
    // lower-cased: "ZH-TW" is selected but logged as "zh-tw". "(none)" is what SelectedCode
    // returns when nothing is selected.
    std::string expectedCode;
    // Position in the row's locale list, counted from 0; nullopt means that no index may have been
    // written.
    std::optional<int> expectedIndex;
    std::vector<std::string> expectedInfo;
    std::vector<std::string> expectedWarnings;
};

// LocalizationFixture already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class AutoLanguageInitializerTest : public LocalizationFixture, public ::testing::WithParamInterface<FirstRunCase> {};

}  // namespace

// No index is saved beforehand and the fixture starts with empty preferences, so whatever
// StoredIndex returns was written during the frames.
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

// The rows show three outcomes. A device match logs one info line and stores the index. A miss
// with an English locale in the list logs the default warning and still stores the index: Japanese
// with {"de", "EN-us"} gives index 1. With neither, nothing is selected or stored. For Portuguese,
// "ptx" is passed over because its language part is not "pt", so "pt-pt" at index 2 is taken.
INSTANTIATE_TEST_SUITE_P(
    Rules, AutoLanguageInitializerTest,
    ::testing::Values(
        FirstRunCase{"Chinese", {"en", "zh-cn"}, SystemLanguage::Chinese, "zh-cn", 1, {"Matched locale: zh-cn"}, {}},
        FirstRunCase{"ChineseSimplified",
                     {"en", "zh-cn"},
                     SystemLanguage::ChineseSimplified,
                     "zh-cn",
                     1,
                     {"Matched locale: zh-cn"},
                     {}},
        FirstRunCase{"ChineseTraditional",
                     {"en", "zh-cn"},
                     SystemLanguage::ChineseTraditional,
                     "zh-cn",
                     1,
                     {"Matched locale: zh-cn"},
                     {}},
        FirstRunCase{"UpperCaseChineseCode",
                     {"en", "ZH-TW"},
                     SystemLanguage::ChineseTraditional,
                     "ZH-TW",
                     1,
                     {"Matched locale: zh-tw"},
                     {}},
        // French has a row ("fr"), so the French locale is found by its language part.
        FirstRunCase{"FrenchByItsRow", {"en", "fr"}, SystemLanguage::French, "fr", 1, {"Matched locale: fr"}, {}},
        FirstRunCase{"RegionalCodeByLanguagePart",
                     {"en", "ES-mx"},
                     SystemLanguage::Spanish,
                     "ES-mx",
                     1,
                     {"Matched locale: es-mx"},
                     {}},
        // Greek has a row ("el") but no locale; SerboCroatian and Unknown have no row.
        FirstRunCase{"RowWithoutLocale",
                     {"en", "fr"},
                     SystemLanguage::Greek,
                     "en",
                     0,
                     {},
                     {"No device language match. Defaulted to English."}},
        FirstRunCase{"NoRow",
                     {"en", "sr", "hr"},
                     SystemLanguage::SerboCroatian,
                     "en",
                     0,
                     {},
                     {"No device language match. Defaulted to English."}},
        FirstRunCase{"Unknown",
                     {"en", "fr"},
                     SystemLanguage::Unknown,
                     "en",
                     0,
                     {},
                     {"No device language match. Defaulted to English."}},
        // Only the language part counts: "pt" of the row "pt-br" is not a prefix test on "pl".
        FirstRunCase{"LanguagePartComparedWhole",
                     {"en", "ptx", "pt-pt"},
                     SystemLanguage::Portuguese,
                     "pt-pt",
                     2,
                     {"Matched locale: pt-pt"},
                     {}},
        // The code contains the whole lower-cased language name.
        FirstRunCase{"CodeContainsTheName",
                     {"fr", "English-GB"},
                     SystemLanguage::English,
                     "English-GB",
                     1,
                     {"Matched locale: english-gb"},
                     {}},
        FirstRunCase{"EnglishFoundLowerCased",
                     {"de", "EN-us"},
                     SystemLanguage::Japanese,
                     "EN-us",
                     1,
                     {},
                     {"No device language match. Defaulted to English."}},
        FirstRunCase{"NoMatchAndNoEnglish",
                     {"de", "fr"},
                     SystemLanguage::Japanese,
                     "(none)",
                     std::nullopt,
                     {},
                     {"No valid locale found."}},
        FirstRunCase{"EmptyList", {}, SystemLanguage::English, "(none)", std::nullopt, {}, {"No valid locale found."}}),
    [](const auto& info) { return std::string(info.param.label); });

// The French device would match index 1, so ending on index 2 shows that the saved value was used
// and not the device language.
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

// The list has three entries, so 3 is the first index past its end and -1 the last one before its
// start. Both must lead to the device match at index 1, which then replaces the bad value.
TEST_F(LocalizationFixture, AutoLanguageInitializerTreatsASavedIndexOutsideTheListAsAbsent) {
    for (int saved : {3, -1}) {
        // Both rounds run in one fixture. The first leaves a stored index and a log line behind,
        // and without the clearing the second would find two "Matched locale" lines where one is
        // expected.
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

namespace {

// The shipped locales in their saved order.
const std::vector<std::string> SHIPPED = {"en",    "fr",    "de", "es", "pt-br", "it", "ru", "tr",
                                          "nb-no", "zh-cn", "ar", "fa", "he",    "ur", "ja", "ko",
                                          "hi",    "th",    "vi", "id", "pl",    "uk", "nl", "sv"};

// Pairs a device language with the shipped code it must start in. The code has to be spelled
// exactly as in SHIPPED, because the test finds its index by plain comparison.
struct ShippedCase {
    SystemLanguage device;
    const char* code;
};

class AutoLanguageShippedTest : public LocalizationFixture, public ::testing::WithParamInterface<ShippedCase> {};

}  // namespace

// Every device language whose translation ships starts in it, with the Part's log line.
// Persian and Urdu are not device languages the engine reports, so they are not reached.
TEST_P(AutoLanguageShippedTest, ADeviceLanguageThatShipsStartsInIt) {
    const ShippedCase& c = GetParam();
    UseLocales(SHIPPED);
    Device(c.device);
    Make<AutoLanguageInitializer>();
    Frames();
    // The expected index follows from the list, so reordering SHIPPED needs no change here:
    // "pt-br" gives 4 and "uk" gives 21. A code that is not in the list would give 24, one past
    // the last index, and the stored index would not match.
    const auto index = static_cast<int>(std::find(SHIPPED.begin(), SHIPPED.end(), c.code) - SHIPPED.begin());
    EXPECT_EQ(SelectedCode(), c.code);
    EXPECT_EQ(StoredIndex(), index);
    // The code can be compared with the log line as it stands because the shipped codes are all
    // lower case.
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{std::string("Matched locale: ") + c.code});
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{});
}

// Tests are named after the device language and not the code, since the three Chinese entries
// share "zh-cn" and GoogleTest does not accept a hyphen in a name. Norwegian starts in "nb-no"
// here, whereas ChangeLocalButton replaces it with English.
INSTANTIATE_TEST_SUITE_P(
    EveryShippedLanguage, AutoLanguageShippedTest,
    ::testing::Values(ShippedCase{SystemLanguage::French, "fr"}, ShippedCase{SystemLanguage::German, "de"},
                      ShippedCase{SystemLanguage::Spanish, "es"}, ShippedCase{SystemLanguage::Portuguese, "pt-br"},
                      ShippedCase{SystemLanguage::Italian, "it"}, ShippedCase{SystemLanguage::Russian, "ru"},
                      ShippedCase{SystemLanguage::Turkish, "tr"}, ShippedCase{SystemLanguage::Norwegian, "nb-no"},
                      ShippedCase{SystemLanguage::Chinese, "zh-cn"},
                      ShippedCase{SystemLanguage::ChineseSimplified, "zh-cn"},
                      ShippedCase{SystemLanguage::ChineseTraditional, "zh-cn"},
                      ShippedCase{SystemLanguage::Arabic, "ar"}, ShippedCase{SystemLanguage::Hebrew, "he"},
                      ShippedCase{SystemLanguage::Japanese, "ja"}, ShippedCase{SystemLanguage::Korean, "ko"},
                      ShippedCase{SystemLanguage::Hindi, "hi"}, ShippedCase{SystemLanguage::Thai, "th"},
                      ShippedCase{SystemLanguage::Vietnamese, "vi"}, ShippedCase{SystemLanguage::Indonesian, "id"},
                      ShippedCase{SystemLanguage::Polish, "pl"}, ShippedCase{SystemLanguage::Ukrainian, "uk"},
                      ShippedCase{SystemLanguage::Dutch, "nl"}, ShippedCase{SystemLanguage::Swedish, "sv"}),
    [](const auto& info) { return std::string(engine::SystemLanguageName(info.param.device)); });

// Index 3 is "es", while the Japanese device would match "ja" at index 14, so the two sources
// cannot be confused.
TEST_F(LocalizationFixture, AutoLanguageInitializerPutsASavedChoiceBeforeTheDeviceLanguage) {
    UseLocales(SHIPPED);
    Device(SystemLanguage::Japanese);
    SaveIndex(3);
    Make<AutoLanguageInitializer>();
    Frames();
    EXPECT_EQ(SelectedCode(), "es");
    EXPECT_EQ(StoredIndex(), 3);
    EXPECT_TRUE(AllLines().empty());
}
