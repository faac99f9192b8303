#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "content/GameSceneFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/BackKeyDialog.h"
#include "sdk/AdvertOverlay.h"
#include "sdk/StandInOverlay.h"
#include "sdk/localization/LocalizationSettings.h"
#include "sdk/localization/StringTable.h"

using namespace engine;

namespace {

// Every screen of the Game scene in every shipped locale, drawn by the real UI system with the
// shipped fonts: each text shown must fit its label (the whole text, at or above the label's
// smallest size) and must come from the locale's string table (numbers alone excepted). The
// advert and the platform-screen stand-ins are other parties' screens and are left out.
class ScreenWalkTest : public scenetest::GameSceneFixture {
protected:
    ScreenWalkTest() { runtime.AddSystem(&ui, SystemOrder::Ui); }
    ~ScreenWalkTest() override { runtime.RemoveSystem(&ui); }

    // The table's texts as patterns: {0}, {1}, ... stand for any number, or nothing.
    void UseTable(const std::string& code) {
        patterns.clear();
        const std::optional<sdk::StringTable> table = sdk::StringTable::Load("Localization/" + code + ".json");
        ASSERT_TRUE(table) << code;
        static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
        static const std::regex place(R"(\\\{\d\\\})");
        for (const std::string& key : table->keys()) {
            const std::string escaped = std::regex_replace(*table->Find(key), special, R"(\$&)");
            patterns.emplace_back(std::regex_replace(escaped, place, "[0-9\\u0660-\\u0669]*"));
        }
    }

    static bool OtherPartys(const Text* text) {
        for (Transform* t = text->transform(); t; t = t->parent()) {
            if (t->gameObject()->GetComponent<sdk::AdvertOverlay>() ||
                t->gameObject()->GetComponent<sdk::StandInOverlay>())
                return true;
        }
        return false;
    }

    // Checks every text drawn now; `screen` names the screen in the failure.
    void Check(const std::string& code, const std::string& screen) {
        Frames(3);
        for (Text* text : GameObject::FindObjectsOfType<Text>()) {
            if (!text->gameObject()->activeInHierarchy() || text->layoutCount() == 0 || OtherPartys(text)) continue;
            const std::string& shown = text->text();
            if (shown.empty()) continue;
            const std::string where = code + " " + screen + " " + text->gameObject()->name() + ": \"" + shown + "\"";
            EXPECT_TRUE(text->lastLayout().fits) << where << " does not fit (shown \"" << text->shownText() << "\")";
            // Numbers need no table: a count, a gain ("+1") or a streak ("x12").
            static const std::regex number(R"([+x]?[0-9\u0660-\u0669]+)");
            bool fromTable = std::regex_match(shown, number);
            for (const std::regex& pattern : patterns) fromTable = fromTable || std::regex_match(shown, pattern);
            EXPECT_TRUE(fromTable) << where << " is not a text of the table";
            ++checked;
        }
    }

    void SelectLocale(std::size_t index) {
        const std::vector<sdk::Locale>& locales = sdk::LocalizationSettings::AvailableLocales();
        sdk::LocalizationSettings::SetSelectedLocale(&locales[index]);
        Frames(2);
    }

    UiSystem ui;
    std::vector<std::regex> patterns;
    int checked = 0;
};

TEST_F(ScreenWalkTest, EveryScreenInEveryLocaleFitsAndComesFromTheTable) {
    sdk::LocalizationSettings::InitializationOperation();
    const std::size_t count = sdk::LocalizationSettings::AvailableLocales().size();
    ASSERT_GE(count, 24u);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string code = sdk::LocalizationSettings::AvailableLocales()[i].code();
        SCOPED_TRACE(code);
        UseTable(code);

        // The menus, on a level whose rings are all obstacles: the first drive loses it.
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("SelectedLocaleIndex", static_cast<int>(i));
        SetLevels(3, 4, 1);
        LoadGame();
        SelectLocale(i);
        Check(code, "main menu");
        ASSERT_TRUE(Click("SettingsButton"));
        Check(code, "settings bar");
        ASSERT_TRUE(Click("MoreSettingsButton"));
        // The language button starts with the panel and swaps a saved Norwegian for English.
        Frames(3);
        SelectLocale(i);
        Check(code, "settings panel");
        ASSERT_TRUE(Click("ResetButton"));
        Check(code, "reset question");
        ASSERT_TRUE(Click("ResetCancelButton"));
        ASSERT_TRUE(Click("RateUsButton"));
        Check(code, "rate us");
        ASSERT_TRUE(Click("RateNoThanksButton"));
        ASSERT_TRUE(Click("SettingsCloseButton"));
        Frames(2);
        ASSERT_TRUE(Click("ShopButton"));
        Check(code, "shop");
        ASSERT_TRUE(Click("ShopCloseButton"));
        Frames(2);
        if (auto* back = Ui()->gameObject()->GetComponent<game::BackKeyDialog>(); back && back->dialog) {
            back->dialog->SetActive(true);
            Check(code, "exit dialog");
            ASSERT_TRUE(Click("ExitNoButton"));
        }
        if (GameObject* privacy = Ui()->transform()->root()->gameObject()) {
            if (Transform* popup = privacy->transform()->Find("PrivacyPopup")) {
                popup->gameObject()->SetActive(true);
                Check(code, "privacy panel");
                ASSERT_TRUE(Click("PrivacyOkButton"));
            }
        }
        ASSERT_TRUE(Click("TapToPlayButton"));
        Frames(2);
        Check(code, "run");
        ASSERT_TRUE(Click("PauseButton"));
        Check(code, "pause");
        ASSERT_TRUE(Click("ResumeButton"));
        Frames(2);
        holding.hold = true;
        for (int f = 0; f < 600 && !Shown("GameOverPanel"); ++f) runtime.Frame(scenetest::DT);
        holding.hold = false;
        ASSERT_TRUE(Shown("GameOverPanel"));
        Check(code, "revive offer");
        Run(2.5);
        if (Click("SkipButton")) Run(1.0);
        Check(code, "game over");

        // A level of breakable rings only: one hold wins it.
        runtime.UnloadAll();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("SelectedLocaleIndex", static_cast<int>(i));
        SetLevels(3, 4, 0);
        LoadGame();
        SelectLocale(i);
        PlayUntilOver();
        ASSERT_TRUE(Shown("WinPanel"));
        Check(code, "win");
    }
    EXPECT_GT(checked, 24 * 40);
}

}  // namespace
