/*
 * Drives the language button through its start and its presses, checking the selected locale, the
 * button's index, the stored index, the log and the flag. At start a saved index inside the list
 * is restored unless its locale is Norwegian; otherwise the first code starting with "en" is
 * taken, and without one nothing is selected. A press moves one step round the list and saves the
 * new index. Frames are run after presses before the selection is checked.
 */
#include "game/localization/ChangeLocalButton.h"

#include "LocalizationTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

using namespace engine;
using game::ChangeLocalButton;

namespace {

class ChangeLocalButtonTest : public l10ntest::LocalizationFixture {
protected:
    // Runs the first frames itself, so locales, device language and saved index must be set before
    // the call. The flag image is assigned before those frames, which lets the start-up already
    // show a flag.
    ChangeLocalButton* StartButton(bool withFlag = false) {
        GameObject* object = GameObject::Create("LanguageButton");
        if (withFlag) flag = object->AddComponent<Image>();
        button = object->AddComponent<ChangeLocalButton>();
        if (withFlag) button->flagImage = flag;
        Frames();
        return button;
    }
    ChangeLocalButton* button = nullptr;
    Image* flag = nullptr;
};

}  // namespace

// "en-gb" at index 2 wins over the exact "en" at index 3, because list order decides.
TEST_F(ChangeLocalButtonTest, ASavedNorwegianLocaleIsReplacedByEnglish) {
    UseLocales({"nb-no", "fr", "en-gb", "en"});
    SaveIndex(0);
    StartButton();
    EXPECT_EQ(SelectedCode(), "en-gb") << "the first code that starts with \"en\"";
    EXPECT_EQ(button->currentLocaleIndex(), 2);
    EXPECT_EQ(StoredIndex(), 2);
    EXPECT_EQ(Lines(LogLevel::Info), (std::vector<std::string>{"Saved locale is Norwegian — overriding with English.",
                                                               "Forced fallback to English."}));
}

TEST_F(ChangeLocalButtonTest, AValidSavedLocaleIsRestoredWithoutWriting) {
    UseLocales({"en", "fr", "de"});
    SaveIndex(1);
    StartButton();
    EXPECT_EQ(SelectedCode(), "fr");
    EXPECT_EQ(button->currentLocaleIndex(), 1);
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(ChangeLocalButtonTest, ASavedIndexOutsideTheListFallsBackToEnglish) {
    UseLocales({"fr", "en", "de"});
    SaveIndex(3);
    StartButton();
    EXPECT_EQ(SelectedCode(), "en");
    EXPECT_EQ(button->currentLocaleIndex(), 1);
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Forced fallback to English."});
}

// Nothing is saved here, so the device language is what triggers the override; "nb-no" is in the
// list and is still passed over.
TEST_F(ChangeLocalButtonTest, ANorwegianDeviceIsToldAndGetsEnglish) {
    UseLocales({"nb-no", "en"});
    Device(SystemLanguage::Norwegian);
    StartButton();
    EXPECT_EQ(SelectedCode(), "en");
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"System language is Norwegian — overriding with English.",
                                        "Forced fallback to English."}));
}

// "EN" does not count as starting with "en", so there is no fallback and no index is written.
// AutoLanguageInitializer differs here: it accepts "EN-us" as English.
TEST_F(ChangeLocalButtonTest, EnglishIsRecognisedOnlyAsStoredLetterCase) {
    UseLocales({"EN", "fr"});
    StartButton();
    EXPECT_EQ(SelectedCode(), "(none)");
    EXPECT_EQ(button->currentLocaleIndex(), 0) << "unchanged";
    EXPECT_FALSE(StoredIndex());
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"English locale not found."});
}

TEST_F(ChangeLocalButtonTest, PressesCycleRoundTheListSavingEachStep) {
    UseLocales({"en", "fr", "de"});
    SaveIndex(2);
    StartButton();
    // Drops the start-up lines, so the comparison below sees only what the press logs.
    log.Clear();
    button->ChangeLanguage();
    Frames();
    EXPECT_EQ(SelectedCode(), "en") << "the last locale is followed by the first";
    EXPECT_EQ(StoredIndex(), 0);
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{"Switched to: Name of en"});

    // From index 0 the two presses go to 1 and then 2, although no frame runs between them.
    button->ChangeLanguage();
    button->ChangeLanguage();
    Frames();
    EXPECT_EQ(SelectedCode(), "de") << "two presses in one frame advance twice";
    EXPECT_EQ(StoredIndex(), 2);
}

// With no English to fall back on, the button keeps the saved -4 until it is pressed. One step on
// is -3, which wraps to 0 in a list of three.
TEST_F(ChangeLocalButtonTest, ANegativeIndexWithNoEnglishStepsOntoTheFirstLocale) {
    UseLocales({"de", "fr", "it"});
    SaveIndex(-4);
    StartButton();
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"English locale not found."});
    EXPECT_EQ(button->currentLocaleIndex(), -4);
    button->ChangeLanguage();
    Frames();
    EXPECT_EQ(SelectedCode(), "de");
    EXPECT_EQ(button->currentLocaleIndex(), 0);
    EXPECT_EQ(StoredIndex(), 0);
}

TEST_F(ChangeLocalButtonTest, APressWithNoLocalesChangesNothing) {
    UseLocales({});
    StartButton();
    log.Clear();
    button->ChangeLanguage();
    Frames();
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"No locales available!"});
    EXPECT_FALSE(StoredIndex());
}

// "sr-latn-rs" has no flag among the resources, so a lookup would log a warning; the empty warning
// list shows that none was made.
TEST_F(ChangeLocalButtonTest, WithoutAFlagImageNoFlagIsLoadedOrMissed) {
    UseLocales({"en", "sr-latn-rs"});
    StartButton();
    button->ChangeLanguage();
    Frames();
    EXPECT_EQ(SelectedCode(), "sr-latn-rs");
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
}

TEST_F(ChangeLocalButtonTest, TheFlagComesFromTheResourcesByLowerCaseCode) {
    UseLocales({"en", "PT-BR", "sr-latn-rs"});
    StartButton(true);
    ASSERT_TRUE(flag->sprite());
    EXPECT_EQ(flag->sprite()->name(), "Flags/flag_en");

    button->ChangeLanguage();
    Frames();
    ASSERT_TRUE(flag->sprite());
    EXPECT_EQ(flag->sprite()->name(), "Flags/flag_pt-br");
    // A width above zero shows that the sprite carries a loaded image and not just the right name.
    EXPECT_GT(flag->sprite()->texture()->width(), 0);

    button->ChangeLanguage();
    Frames();
    EXPECT_EQ(SelectedCode(), "sr-latn-rs") << "the locale changes even without a flag";
    EXPECT_EQ(flag->sprite()->name(), "Flags/flag_pt-br") << "the old flag stays";
    EXPECT_EQ(Lines(LogLevel::Warning),
              std::vector<std::string>{"Flag not found at path: Resources/Flags/flag_sr-latn-rs.png"});
}
