/*
 * Follows a localized text from its key to the listeners: the component looks up the selected
 * locale's text, fills in the arguments and hands the result to onUpdateString. The fixture
 * records what is handed out, so the tests check the number of updates as well as their content.
 */
#include "sdk/localization/LocalizeStringEvent.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "sdk/localization/LocalizationSettings.h"

using namespace engine;
using sdk::LocalizationSettings;
using sdk::LocalizeStringEvent;

namespace {

class LocalizeStringEventTest : public ::testing::Test {
protected:
    LocalizeStringEventTest() {
        LocalizationSettings::Reset();
        // The list must be in place before the component is added, because adding it starts
        // initialization.
        LocalizationSettings::UseLocales(
            {sdk::Locale("en", "English"), sdk::Locale("de", "Deutsch"), sdk::Locale("zh-cn", "简体中文")});
        object = GameObject::Create("LevelLabel");
        localize = object->AddComponent<LocalizeStringEvent>();
        localize->onUpdateString.Add([this](const std::string& s) { received.push_back(s); });
    }
    ~LocalizeStringEventTest() override {
        // The component goes before the settings it listens to are reset.
        runtime.UnloadAll();
        LocalizationSettings::Reset();
    }
    static void Select(const std::string& code) {
        for (const sdk::Locale& l : LocalizationSettings::AvailableLocales())
            if (l.code() == code) LocalizationSettings::SetSelectedLocale(&l);
    }

    Runtime runtime;
    GameObject* object = nullptr;
    LocalizeStringEvent* localize = nullptr;
    std::vector<std::string> received;
};

}  // namespace

TEST_F(LocalizeStringEventTest, HandsOutTheFormattedTextAtOnceAndOnEveryLocaleChange) {
    EXPECT_TRUE(LocalizationSettings::IsInitialized()) << "enabling it started the package";
    // SetKey hands out the text at once, so the argument is set first and the single update
    // already reads "Level 12".
    localize->SetArguments({"12"});
    localize->SetKey("hud.level");
    ASSERT_EQ(received, std::vector<std::string>{"Level 12"});
    runtime.Frame(0.02);
    runtime.Frame(0.02);
    EXPECT_EQ(received.size(), 1u) << "no repeats on later frames";

    Select("de");
    Select("zh-cn");
    // The second "Level 12" is the German text, which happens to be the same: a locale change is
    // announced even when the words do not differ.
    EXPECT_EQ(received, (std::vector<std::string>{"Level 12", "Level 12", "第12关"}));
    EXPECT_EQ(localize->currentString(), "第12关");
}

TEST_F(LocalizeStringEventTest, ADisabledComponentStopsListening) {
    localize->SetKey("pause.resume");
    // While the object is inactive the switch to German brings no update; the text arrives when it
    // is active again.
    object->SetActive(false);
    Select("de");
    EXPECT_EQ(received, std::vector<std::string>{"Resume"});
    object->SetActive(true);
    EXPECT_EQ(received, (std::vector<std::string>{"Resume", "Fortsetzen"})) << "it catches up when enabled again";
}
