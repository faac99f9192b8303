/*
 * Checks how the components that select a locale recognise English among the available codes. Each
 * test sets the available locales, triggers a component, runs frames and then reads the selected
 * code, the stored index or the log.
 */
#include "game/localization/SetEnglishLanguage.h"

#include "LocalizationTestSupport.h"
#include "game/localization/AutoLanguageInitializer.h"
#include "game/localization/ChangeLocalButton.h"

using namespace engine;
using l10ntest::LocalizationFixture;

TEST_F(LocalizationFixture, SetEnglishPicksTheCodeThatIsExactlyEn) {
    UseLocales({"en-gb", "fr", "en"});
    Select("fr");
    auto* english = Make<game::SetEnglishLanguage>();
    english->SetEnglish();
    Frames();
    EXPECT_EQ(SelectedCode(), "en");
    // The index is the position in the available list, counted from 0: "en" stands third, after
    // "en-gb" and "fr".
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Language set to English."});
}

TEST_F(LocalizationFixture, SetEnglishWithOnlyRegionalEnglishChangesNothing) {
    UseLocales({"fr", "en-gb"});
    Select("fr");
    Make<game::SetEnglishLanguage>()->SetEnglish();
    Frames();
    EXPECT_EQ(SelectedCode(), "fr");
    EXPECT_FALSE(StoredIndex());
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"English locale not found in AvailableLocales."});
}

// Where only regional English codes exist, the three components disagree on purpose.
TEST_F(LocalizationFixture, TheComponentsRecogniseEnglishEachTheirOwnWay) {
    struct Case {
        const char* component;
        std::string expected;
    };
    for (const Case& c : {Case{"auto", "EN-US"}, Case{"button", "en-gb"}, Case{"english", "(none)"}}) {
        // Clears what the previous round stored, so that a saved choice cannot decide for the next
        // component.
        PlayerPrefs::DeleteAll();
        UseLocales({"fr", "EN-US", "en-gb"});
        Device(SystemLanguage::Japanese);
        const std::string which = c.component;
        // The first two act just by being added and run; the third needs its method called.
        if (which == "auto") Make<game::AutoLanguageInitializer>();
        if (which == "button") Make<game::ChangeLocalButton>();
        if (which == "english") Make<game::SetEnglishLanguage>()->SetEnglish();
        Frames();
        EXPECT_EQ(SelectedCode(), c.expected) << c.component;
    }
}
