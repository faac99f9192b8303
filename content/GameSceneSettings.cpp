/*
 * Builds the settings card from a table, one pill button a row, then lays a reset confirmation
 * over it. Each row names the pointer that receives its button: a field of the Interface, for the
 * caller to wire, or a local for the language and reset buttons, which are wired here. The
 * confirmation is a child of the settings panel, so it can only be seen while that panel is open.
 */
#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/ChangeLocalButton.h"
#include "game/ui/UIController.h"

// The Game scene's settings panel: a row a setting or link, the language button with its
// flag, and the reset with its confirmation.

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

void GameScene::BuildSettings(Interface& out, game::UIController* ui, Transform* root) {
    GameObject* panel = W::Veil("SettingsPanel", root, 0.6f);
    ui->settingPanel = panel;
    out.settingPanel = panel;
    Transform* card = W::Card("SettingsCard", panel->transform(), {0.0f, 40.0f}, {900.0f, 1520.0f});
    W::Enters(panel, card);
    W::Label("SettingsTitle", card, {0.0f, 670.0f}, {700.0f, 120.0f}, "Settings", 90.0f, W::INK, "settings.title");
    Button* close =
        W::RoundButton("SettingsCloseButton", card, {0.5f, 0.5f}, {370.0f, 680.0f}, 110.0f, W::GREY, Icon::Close);
    // Closing goes through the controller, which brings back the main menu, rather than through
    // W::Closes as the confirmation's cancel button does.
    close->onClick.Add(UiKit::Call(ui, &game::UIController::showMainMenu));

    // The slot is the address of the button pointer to fill, so one loop can serve both locals and
    // Interface fields.
    struct Row {
        const char* name;
        Icon icon;
        const char* text;
        const char* key;
        Color color;
        Button** slot;
    };
    // These two must be declared before the table, which takes their addresses; they stay null
    // until the loop has run.
    Button* language = nullptr;
    Button* reset = nullptr;
    const Row rows[] = {
        {"LanguageButton", Icon::Globe, "Language", "settings.language", W::BLUE, &language},
        {"RateUsButton", Icon::Star, "Rate us", "settings.rate_us", W::GOLD, &out.rateUs},
        {"ShareButton", Icon::Share, "Share", "settings.share", W::GREEN, &out.share},
        {"PrivacyButton", Icon::Play, "Privacy policy", "settings.privacy_policy", W::PURPLE, &out.privacy},
        {"TermsButton", Icon::Play, "Terms", "settings.terms", W::PURPLE, &out.terms},
        {"MoreGamesButton", Icon::Gift, "More games", "settings.more_games", W::BLUE, &out.moreGames},
        {"FacebookButton", Icon::Share, "Share on Facebook", "settings.share_facebook", W::BLUE, &out.facebook},
        {"UpdateButton", Icon::Retry, "Update", "update.update", W::GREY, &out.update},
        {"ResetButton", Icon::Close, "Reset", "settings.reset", W::RED, &reset},
    };
    // Rows are 128 high at a pitch of 148, leaving 20 between them. The ninth is centred at 520 -
    // 8 * 148 = -664 and ends at -728, just inside the card's foot at -760, so a tenth row needs a
    // taller card or a smaller pitch.
    float y = 520.0f;
    for (const Row& row : rows) {
        *row.slot =
            W::PillButton(row.name, card, {0.5f, 0.5f}, {0.0f, y}, {760.0f, 128.0f},
                          {.color = row.color, .icon = row.icon, .text = row.text, .fontSize = 54.0f, .key = row.key});
        y -= 148.0f;
    }
    // The language button cycles the locales and shows the flag of the one in use.
    if (language) {
        // The icon is found by name, the row's own name plus "Icon". If the row is renamed alone,
        // the lookup fails quietly and the changer is left without a flag image to update.
        Transform* icon = language->transform()->Find("LanguageButtonIcon");
        auto* changer = language->gameObject()->AddComponent<game::ChangeLocalButton>();
        if (icon) changer->flagImage = icon->gameObject()->GetComponent<Image>();
        language->onClick.Add(UiKit::Call(changer, &game::ChangeLocalButton::ChangeLanguage));
    }

    // The reset asks first.
    GameObject* confirm = W::Veil("ResetConfirmPanel", panel->transform(), 0.6f);
    Transform* confirmCard = W::Card("ResetConfirmCard", confirm->transform(), {0.0f, 0.0f}, {820.0f, 600.0f});
    // The entrance is kept because the cancel button closes the panel through it.
    PanelEntrance* confirmEntrance = W::Enters(confirm, confirmCard);
    // Wrapping lets a longer translation take a second line: the box is 160 high for a font of 66.
    W::Label("ResetConfirmText", confirmCard, {0.0f, 140.0f}, {760.0f, 160.0f}, "Reset all progress?", 66.0f, W::INK,
             "settings.reset_confirm")
        ->SetWrap(true);
    Button* yes = W::PillButton("ResetConfirmButton", confirmCard, {0.5f, 0.5f}, {-190.0f, -120.0f}, {340.0f, 150.0f},
                                {.color = W::RED, .text = "Reset", .fontSize = 58.0f, .key = "settings.reset"});
    Button* no = W::PillButton("ResetCancelButton", confirmCard, {0.5f, 0.5f}, {190.0f, -120.0f}, {340.0f, 150.0f},
                               {.color = W::GREY, .text = "Close", .fontSize = 58.0f, .key = "common.close"});
    yes->onClick.Add(UiKit::Call(ui, &game::UIController::resetButton));
    W::Closes(no, confirmEntrance);
    reset->onClick.Add(UiKit::SetActiveCall(confirm, true));
    // Starts hidden, or the question would already be up when the settings first open; the reset
    // button above activates it.
    confirm->SetActive(false);
}

}  // namespace content
