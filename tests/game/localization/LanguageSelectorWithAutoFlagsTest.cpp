/*
 * Exercises a dropdown that lists the locales, preselects one at start and switches the locale
 * when the player picks another. Entry text and flag come from the record whose code matches
 * exactly; without one, the text falls back to the package's name for the locale. A pick is
 * remembered twice, as a code and as an index. Start-up happens in the frames, so locales and
 * preferences are set before them, while a pick takes effect inside SetValue.
 */
#include "game/localization/LanguageSelectorWithAutoFlags.h"

#include "LocalizationTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using game::LanguageSelectorWithAutoFlags;
using game::LocaleInfo;

namespace {

// The name is what the tests compare to tell which flag is showing; the 2 by 2 texture only gives
// the sprite something to hold.
std::shared_ptr<Sprite> FlagSprite(const std::string& name) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture2D>(2, 2, name));
    sprite->SetName(name);
    return sprite;
}

class LanguageSelectorTest : public l10ntest::LocalizationFixture {
protected:
    // Adding the selector here does not start it yet: start-up waits for the first frame, so each
    // test can still set its locales and saved code.
    LanguageSelectorTest() {
        GameObject* object = GameObject::Create("LanguageDropdown");
        dropdown = object->AddComponent<Dropdown>();
        caption = GameObject::Create("Label", object->transform())->AddComponent<Text>();
        dropdown->SetCaptionText(caption);
        flag = GameObject::Create("Flag", object->transform())->AddComponent<Image>();
        selector = object->AddComponent<LanguageSelectorWithAutoFlags>();
        selector->languageDropdown = dropdown;
        selector->flagImage = flag;
        // Two records are special: "de" has a name but no sprite, which brings out the
        // missing-flag warning, and "ES" is upper case, so the locale "es" does not match it.
        selector->localeMappings = {{"en", "English", FlagSprite("en")},
                                    {"fr", "Français", FlagSprite("fr")},
                                    {"de", "Deutsch", nullptr},
                                    {"ES", "Español", FlagSprite("es")}};
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> out;
        for (const auto& option : dropdown->options()) out.push_back(option.text);
        return out;
    }

    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    Image* flag = nullptr;
    LanguageSelectorWithAutoFlags* selector = nullptr;
};

}  // namespace

TEST_F(LanguageSelectorTest, FillsOneEntryPerLocaleWithConfiguredOrPackageNames) {
    UseLocales({"en", "fr", "de", "es"});
    // An entry from before start-up must be gone afterwards, since the labels are compared as a
    // whole list.
    dropdown->AddOptions(std::vector<std::string>{"stale"});
    Frames();
    // "ES" differs from "es" only in case, so its record is not used.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"English", "Français", "Deutsch", "Name of es"}));
    EXPECT_EQ(dropdown->value(), 0);
    EXPECT_EQ(caption->text(), "English");
    ASSERT_TRUE(flag->sprite());
    EXPECT_EQ(flag->sprite()->name(), "en");
}

TEST_F(LanguageSelectorTest, PreselectsTheSavedCodeWithoutCountingItAsAChoice) {
    UseLocales({"en", "fr", "de"});
    PlayerPrefs::SetString("selectedLocaleCode", "fr");
    Frames();
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(SelectedCode(), "fr") << "the saved code is selected in the package";
    EXPECT_EQ(flag->sprite()->name(), "fr");
    EXPECT_FALSE(StoredIndex()) << "start-up writes nothing";
    EXPECT_EQ(PlayerPrefs::GetString("selectedLocaleCode"), "fr");
    // The selector's listener is the one counted. Had it been added before the value was set to 1,
    // the preselection would have run as a pick and stored an index.
    EXPECT_EQ(dropdown->onValueChanged.Count(), 1) << "listening only after the preselection";
}

// The saved "pt-br" is not in the list, so the current "de" at index 2 is shown. Its record has no
// sprite, hence the warning and the empty flag.
TEST_F(LanguageSelectorTest, ASavedCodeThatMatchesNothingPreselectsTheCurrentLocale) {
    UseLocales({"en", "fr", "de"});
    Select("de");
    PlayerPrefs::SetString("selectedLocaleCode", "pt-br");
    Frames();
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(SelectedCode(), "de") << "the selection is not changed";
    EXPECT_FALSE(StoredIndex());
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"Flag sprite missing for locale 'de'"});
    EXPECT_FALSE(flag->sprite());
}

TEST_F(LanguageSelectorTest, APickSwitchesRemembersAndShowsTheFlag) {
    UseLocales({"en", "fr", "de", "es"});
    Frames();
    log.Clear();
    dropdown->SetValue(1);
    EXPECT_EQ(SelectedCode(), "fr");
    EXPECT_EQ(PlayerPrefs::GetString("selectedLocaleCode"), "fr");
    EXPECT_EQ(StoredIndex(), 1);
    EXPECT_EQ(flag->sprite()->name(), "fr");

    // A missing flag does not hold up the switch: the locale changes to "es" while the image keeps
    // the French flag from the pick before.
    dropdown->SetValue(3);
    EXPECT_EQ(SelectedCode(), "es");
    EXPECT_EQ(flag->sprite()->name(), "fr") << "the case-differing record gives no flag";
    EXPECT_EQ(Lines(LogLevel::Warning), std::vector<std::string>{"Flag sprite missing for locale 'es'"});
}

TEST_F(LanguageSelectorTest, AnEmptyLocaleListLeavesAnEmptyDropdownAndNoFlag) {
    UseLocales({});
    Frames();
    EXPECT_TRUE(dropdown->options().empty());
    EXPECT_FALSE(flag->sprite());
    EXPECT_TRUE(Lines(LogLevel::Warning).empty());
}
