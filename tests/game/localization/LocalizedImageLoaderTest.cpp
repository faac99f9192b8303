/*
 * Runs the localized image loader against a stored locale code and a simulated device language,
 * then checks which sprite the image ends up showing. The fixture builds an image and a loader on
 * one object, runs a single frame and returns the name of the shown sprite, so a choice can be
 * compared as a string. A code under selectedLocaleCode decides first, the device language only
 * when that key is absent, and the default image stands in when no entry fits. The language table
 * is checked on its own, without any object.
 */
#include "game/localization/LocalizedImageLoader.h"

#include "LocalizationTestSupport.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"

using namespace engine;
using game::LocalizedImageLoader;

namespace {

std::shared_ptr<Sprite> Picture(const std::string& name) {
    auto sprite = Sprite::FromTexture(std::make_shared<Texture2D>(2, 2, name));
    sprite->SetName(name);
    return sprite;
}

class LocalizedImageLoaderTest : public l10ntest::LocalizationFixture {
protected:
    // AddComponent comes before the fields are filled, so the loader must make its choice in the
    // frame that follows, not while it is being added. The image gets no sprite here, so "(none)"
    // means that the loader set nothing.
    std::string ShownAfterStart(std::vector<game::LocalizedSprite> sprites) {
        GameObject* object = GameObject::Create("Banner");
        Image* image = object->AddComponent<Image>();
        auto* loader = object->AddComponent<LocalizedImageLoader>();
        loader->targetImage = image;
        loader->defaultImage = Picture("default");
        loader->localizedSprites = std::move(sprites);
        Frames(1);
        return image->sprite() ? image->sprite()->name() : "(none)";
    }
};

}  // namespace

TEST(LocalizedImageLoaderTable, MapsDeviceLanguageNamesToCodes) {
    // Names are matched whole and in lower case: "arabic" gives "ar", while "Arabic" and
    // "chinesesimplified" match no row and fall back to "en".
    const std::pair<const char*, const char*> cases[] = {{"arabic", "ar"},
                                                         {"chinese", "zh-cn"},
                                                         {"norwegian", "nb-no"},
                                                         {"portuguese", "pt-br"},
                                                         {"serbian", "sr-latn-rs"},
                                                         {"hindi", "hi-in"},
                                                         {"bengali", "bn-bd"},
                                                         {"farsi", "fa"},
                                                         {"urdu", "ur"},
                                                         {"zulu", "zu"},
                                                         {"hebrew", "he"},
                                                         {"turkish", "tr"},
                                                         {"chinesesimplified", "en"},
                                                         {"chinesetraditional", "en"},
                                                         {"serbocroatian", "en"},
                                                         {"Arabic", "en"},
                                                         {"", "en"},
                                                         {"unknown", "en"},
                                                         {"english", "en"}};
    for (const auto& [name, code] : cases)
        EXPECT_EQ(LocalizedImageLoader::MatchSystemLanguageToLocaleCode(name), code) << name;
}

TEST_F(LocalizedImageLoaderTest, ASavedCodeInCapitalsFindsTheLowerCaseEntry) {
    PlayerPrefs::SetString("selectedLocaleCode", "PT-BR");
    Device(SystemLanguage::French);
    // "PT-BR" is folded to "pt-br" before the search, and the "fr" entry loses although it fits
    // the device.
    EXPECT_EQ(ShownAfterStart({{"fr", Picture("fr")}, {"pt-br", Picture("pt-br")}}), "pt-br");
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"Using saved locale code from Memorin.", "Locale code selected: pt-br"}));
}

TEST_F(LocalizedImageLoaderTest, WithoutASavedCodeTheDeviceLanguageDecides) {
    Device(SystemLanguage::Norwegian);
    // Here the capitals are in the entry: the device yields "nb-no", so the keys of the entries
    // must be folded as well.
    EXPECT_EQ(ShownAfterStart({{"NB-NO", Picture("norsk")}}), "norsk");
    EXPECT_EQ(Lines(LogLevel::Info),
              (std::vector<std::string>{"Using device language as fallback.", "Locale code selected: nb-no"}));
}

TEST_F(LocalizedImageLoaderTest, NoFittingEntryShowsTheDefault) {
    Device(SystemLanguage::Norwegian);
    EXPECT_EQ(ShownAfterStart({{"de", Picture("de")}}), "default");
    log.Clear();
    Device(SystemLanguage::ChineseSimplified);
    EXPECT_EQ(ShownAfterStart({{"zh-cn", Picture("zh")}, {"en", Picture("en")}}), "en") << "only \"chinese\" has a row";
}

TEST_F(LocalizedImageLoaderTest, OfTwoEntriesDifferingInCaseTheLaterWins) {
    PlayerPrefs::SetString("selectedLocaleCode", "de");
    // Both keys fold to "de", so the second entry takes the place of the first.
    EXPECT_EQ(ShownAfterStart({{"DE", Picture("first")}, {"de", Picture("second")}}), "second");
}

TEST_F(LocalizedImageLoaderTest, TheSavedCodeIsReadOnlyWhenTheKeyExists) {
    PlayerPrefs::SetString("selectedLocaleCode", "");
    Device(SystemLanguage::German);
    EXPECT_EQ(ShownAfterStart({{"de", Picture("de")}}), "default") << "an empty saved code still wins over the device";
    EXPECT_EQ(Lines(LogLevel::Info).back(), "Locale code selected: ");
}
