/*
 * Checks how labels get right-to-left text: when a string is shaped, with which digits and vowel
 * marks, and when it passes through unchanged. A localized string event feeds the fixer, which
 * takes the language from the selected locale or, without one, from its own field, and writes the
 * result to the text on the same object. Expected strings come from the shaping routine itself, so
 * the tests pin the decision and the flags rather than the glyphs. Two smaller components, one
 * shaping a sign once and one writing the version, follow at the end.
 */
#include "game/localization/AppVersionDisplay.h"
#include "game/localization/FixArabic3DText.h"
#include "game/localization/FixRTLRuntimeUIText.h"

#include "LocalizationTestSupport.h"
#include "engine/core/Application.h"
#include "engine/ui/Text.h"
#include "sdk/localization/ArabicShaper.h"
#include "sdk/localization/LocalizeStringEvent.h"

using namespace engine;
using game::FixRTLRuntimeUIText;
using l10ntest::LocalizationFixture;

namespace {

const std::string ARABIC = "المستوى 12";

class RightToLeftTextTest : public l10ntest::LocalizationFixture {
protected:
    // The order matters: the plain listener is attached before the fixer is added, so the fixer
    // has something to replace. If that listener survived, its "unfixed " prefix could show up in
    // the label.
    RightToLeftTextTest() {
        GameObject* object = GameObject::Create("LevelLabel");
        text = object->AddComponent<Text>();
        localize = object->AddComponent<sdk::LocalizeStringEvent>();
        localize->onUpdateString.Add([this](const std::string& s) { text->SetText("unfixed " + s); });
        fix = object->AddComponent<FixRTLRuntimeUIText>();
    }
    Text* text = nullptr;
    sdk::LocalizeStringEvent* localize = nullptr;
    FixRTLRuntimeUIText* fix = nullptr;
};

}  // namespace

TEST(FixRTLRuntimeUITextRules, OnlyTheFourRightToLeftCodesCount) {
    for (const char* code : {"ar", "ur", "fa", "he"}) EXPECT_TRUE(FixRTLRuntimeUIText::IsRTLLanguage(code)) << code;
    // The match is exact and case-sensitive, so a regional code such as "ar-eg" counts only after
    // its region has been cut off.
    for (const char* code : {"AR", "ar-eg", "en", "", "zh", "iw", "ps"})
        EXPECT_FALSE(FixRTLRuntimeUIText::IsRTLLanguage(code)) << code;
}

TEST_F(RightToLeftTextTest, TheLanguagePartIsTheCodeBeforeItsFirstDash) {
    // Cutting keeps the case: "HE" stays "HE", which the exact match does not count as
    // right-to-left. A leading dash leaves an empty language.
    const std::pair<const char*, const char*> cases[] = {{"ar", "ar"},         {"ar-EG", "ar"}, {"zh-cn", "zh"},
                                                         {"sr-latn-rs", "sr"}, {"-x", ""},      {"HE", "HE"}};
    for (const auto& [code, language] : cases) {
        UseLocales({code});
        Select(code);
        EXPECT_EQ(fix->GetCurrentLanguageCode(), language) << code;
    }
    UseLocales({"en"});
    fix->languageCode = "ur";
    EXPECT_EQ(fix->GetCurrentLanguageCode(), "ur") << "no selected locale: the field";
}

TEST_F(RightToLeftTextTest, ItReplacesTheOtherListenersOfTheLocalizedString) {
    EXPECT_EQ(localize->onUpdateString.Count(), 1);
    UseLocales({"fr"});
    Select("fr");
    fix->OnLocalizedTextChanged("Niveau 3");
    EXPECT_EQ(text->text(), "Niveau 3");
}

TEST_F(RightToLeftTextTest, StringsAreShapedOnlyForRightToLeftLocales) {
    struct Case {
        const char* locale;  // nullptr: none selected
        std::string fieldCode;
        bool shaped;
    };
    // A selected locale overrides the field, and only a missing one lets the field decide: with no
    // locale, "he" is shaped and "en" is not.
    for (const Case& c : {Case{"ar", "en", true}, Case{"ar-eg", "en", true}, Case{"fr", "en", false},
                          Case{"-ar", "en", false}, Case{nullptr, "he", true}, Case{nullptr, "en", false},
                          Case{"he", "en", true}, Case{"ur", "en", true}, Case{"fa-IR", "en", true}}) {
        UseLocales(c.locale ? std::vector<std::string>{c.locale} : std::vector<std::string>{});
        if (c.locale) Select(c.locale);
        fix->languageCode = c.fieldCode;
        fix->useHinduNumbers = true;  // so that a shaped string differs from the one given
        fix->OnLocalizedTextChanged(ARABIC);
        const std::string expected = c.shaped ? sdk::ArabicShaper::Shape(ARABIC, true, true) : ARABIC;
        EXPECT_EQ(text->text(), expected) << (c.locale ? c.locale : "none") << " / " << c.fieldCode;
    }
    // Guards the loop above: if shaping left the sample as it was, shaped and unshaped results
    // could not be told apart.
    ASSERT_NE(sdk::ArabicShaper::Shape(ARABIC, true, true), ARABIC);
}

TEST_F(RightToLeftTextTest, FlagsReachTheShapingRoutine) {
    UseLocales({"ar"});
    Select("ar");
    fix->useHinduNumbers = true;
    fix->showTashkeel = false;
    fix->OnLocalizedTextChanged("مَرحَبًا 7");
    // The expected input already lacks the vowel marks and has the Hindu digit, so the results
    // agree only if both flags took effect on the marked string with a 7.
    EXPECT_EQ(text->text(), sdk::ArabicShaper::Shape("مرحبا ٧", true, false));
}

TEST_F(RightToLeftTextTest, BlankStringsEmptyTheLabel) {
    UseLocales({"ar"});
    Select("ar");
    text->SetText("old");
    for (const char* blank : {"", "   ", " \t\n "}) {
        fix->OnLocalizedTextChanged(blank);
        EXPECT_EQ(text->text(), "") << '"' << blank << '"';
    }
}

TEST_F(RightToLeftTextTest, ALocaleChangeArrivesShapedFromTheStringTables) {
    UseLocales({"en", "ar", "he"});
    localize->SetKey("pause.resume");
    Frames();
    Select("en");
    EXPECT_EQ(text->text(), "Resume");
    Select("ar");
    EXPECT_EQ(text->text(), sdk::ArabicShaper::Shape("استئناف", true, false));
    Select("he");
    EXPECT_EQ(text->text(), "המשך") << "in logical order: the layout reorders each line";
}

TEST_F(LocalizationFixture, ALabelBuiltInOneBatchShowsTheShapedTextAtOnce) {
    UseLocales({"en", "ar"});
    Select("ar");
    // The batch holds activation back until the listener, the key and the fixer are all in place.
    // No frame runs before the check, so the shaped text must be there as soon as the batch ends.
    runtime.BeginActivationBatch();
    GameObject* object = GameObject::Create("ResumeLabel");
    Text* text = object->AddComponent<Text>();
    auto* localize = object->AddComponent<sdk::LocalizeStringEvent>();
    localize->onUpdateString.Add([text](const std::string& s) { text->SetText(s); });
    localize->SetKey("pause.resume");
    object->AddComponent<FixRTLRuntimeUIText>();
    runtime.EndActivationBatch();
    EXPECT_EQ(text->text(), sdk::ArabicShaper::Shape("استئناف", true, false));
}

TEST_F(LocalizationFixture, FixArabic3DTextShapesItsTextOnceWhateverTheLocale) {
    UseLocales({"fr"});
    Select("fr");
    GameObject* object = GameObject::Create("Sign");
    Text* text = object->AddComponent<Text>();
    text->SetText("لعبة 25");
    object->AddComponent<game::FixArabic3DText>();
    Frames(1);
    const std::string shaped = sdk::ArabicShaper::Shape("لعبة 25", true, true);
    EXPECT_EQ(text->text(), shaped) << "Hindu digits by default here";
    EXPECT_EQ(Lines(LogLevel::Info), std::vector<std::string>{shaped});
}

TEST_F(LocalizationFixture, AppVersionDisplayWritesTheVersion) {
    runtime.BeginActivationBatch();
    GameObject* object = GameObject::Create("Version");
    auto* display = object->AddComponent<game::AppVersionDisplay>();
    // Set inside the batch, because the display writes its text on activation and needs the target
    // by then.
    display->versionText = object->AddComponent<Text>();
    runtime.EndActivationBatch();
    EXPECT_EQ(display->versionText->text(), "Version " + Application::version());
}
