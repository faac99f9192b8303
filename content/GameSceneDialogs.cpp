/*
 * Builds four modal cards from one helper, which makes the veil, card, title, optional text and
 * entrance, after which BuildDialogs adds the buttons. Panels and buttons that the game flow
 * drives go out through the Interface struct and are connected later in WireFlow. The privacy and
 * exit dialogs get their button actions here, and the exit panel is handed to a back-key component
 * instead of to the flow.
 */
#include <string>

#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PanelEntrance.h"
#include "engine/ui/Text.h"
#include "game/ui/BackKeyDialog.h"
#include "game/ui/UIController.h"

// The Game scene's small dialogs: rate us, thank you, the privacy notice and the exit
// question that the back key brings up.

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

namespace {

// The three parts a caller needs afterwards: the panel to show or hide, the card to put content
// on, and the entrance that W::Closes takes. They are plain pointers and own nothing.
struct SmallDialog {
    GameObject* panel = nullptr;
    Transform* card = nullptr;
    PanelEntrance* entrance = nullptr;
};

// A veiled card with a title and, when given, a text under it; the card is "<name>Card".
SmallDialog MakeSmallDialog(const std::string& name, Transform* root, const std::string& title,
                            const std::string& titleKey, const std::string& text, const std::string& textKey,
                            float height) {
    // All object names start with the dialog's name, so each dialog needs a different one to keep
    // them distinct.
    GameObject* panel = W::Veil(name, root, 0.6f);
    Transform* card = W::Card(name + "Card", panel->transform(), {0.0f, 0.0f}, {860.0f, height});
    // Heights are measured from the card's centre, so the title stays 110 below the top edge
    // whatever the size: y is 300 on a card 820 high and 170 on one 560 high.
    W::Label(name + "Title", card, {0.0f, height * 0.5f - 110.0f}, {780.0f, 120.0f}, title, 84.0f, W::INK, titleKey);
    // An empty text makes no label at all, which leaves that room for the caller's own content.
    if (!text.empty()) {
        Text* body = W::Label(name + "Text", card, {0.0f, height * 0.5f - 280.0f}, {760.0f, 190.0f}, text, 52.0f,
                              W::SOFT_INK, textKey);
        body->SetWrap(true);
    }
    return {panel, card, W::Enters(panel, card)};
}

}  // namespace

void GameScene::BuildDialogs(Interface& out, game::UIController* ui, Transform* root) {
    const SmallDialog rate =
        MakeSmallDialog("RateUsPanel", root, "Rate us", "rate.title", "Enjoying the game?", "rate.question", 820.0f);
    out.rateUsPanel = rate.panel;
    Transform* rateCard = rate.card;
    // The stars are centred on the card at x = -240, -120, 0, 120 and 240; at 105 wide they leave
    // gaps of 15. They are images only, and the answer comes from the buttons below.
    for (int i = 0; i < 5; ++i)
        UiKit::AddImage(
            UiKit::Centered("RateStar" + std::to_string(i), rateCard, {-240.0f + 120.0f * i, 40.0f}, {105.0f, 105.0f})
                ->gameObject(),
            UiArt::IconSprite(Icon::Star), {.color = W::GOLD});
    // Only created here; the click listeners for both answers are added in WireFlow.
    out.rateGreat = W::PillButton(
        "RateGreatButton", rateCard, {0.5f, 0.5f}, {0.0f, -140.0f}, {600.0f, 150.0f},
        {.color = W::GREEN, .icon = Icon::Star, .text = "Love it!", .fontSize = 62.0f, .key = "rate.great"});
    out.rateNoThanks =
        W::PillButton("RateNoThanksButton", rateCard, {0.5f, 0.5f}, {0.0f, -310.0f}, {420.0f, 120.0f},
                      {.color = W::GREY, .text = "No thanks", .fontSize = 52.0f, .key = "rate.no_thanks"});

    // No text is passed, so the star takes the middle of the card.
    const SmallDialog thanks = MakeSmallDialog("ThankYouPanel", root, "Thank you!", "rate.thank_you", "", "", 560.0f);
    out.thankYouPanel = thanks.panel;
    UiKit::AddImage(UiKit::Centered("ThankYouStar", thanks.card, {0.0f, 20.0f}, {140.0f, 140.0f})->gameObject(),
                    UiArt::IconSprite(Icon::Star), {.color = W::GOLD});
    out.awesome = W::PillButton("ThankYouAwesomeButton", thanks.card, {0.5f, 0.5f}, {0.0f, -170.0f}, {560.0f, 150.0f},
                                {.color = W::GREEN, .text = "Awesome!", .fontSize = 62.0f, .key = "rate.awesome"});

    const SmallDialog privacy =
        MakeSmallDialog("PrivacyPopup", root, "Privacy", "privacy.title",
                        "We use your data to show ads and improve the game.", "privacy.notice", 720.0f);
    out.privacyPopup = privacy.panel;
    // Kept local because OK merely closes its own dialog and the flow needs no pointer to it.
    Button* ok = W::PillButton("PrivacyOkButton", privacy.card, {0.5f, 0.5f}, {0.0f, -220.0f}, {420.0f, 140.0f},
                               {.color = W::GREEN, .text = "OK", .fontSize = 60.0f, .key = "privacy.ok"});
    W::Closes(ok, privacy.entrance);

    const SmallDialog exit = MakeSmallDialog("ExitDialog", root, "Quit the game?", "exit.question", "", "", 560.0f);
    // Centres at -190 and 190 with a width of 340 leave a gap of 40 between the two answers.
    Button* yes = W::PillButton("ExitYesButton", exit.card, {0.5f, 0.5f}, {-190.0f, -100.0f}, {340.0f, 150.0f},
                                {.color = W::RED, .text = "Yes", .fontSize = 60.0f, .key = "exit.yes"});
    Button* no = W::PillButton("ExitNoButton", exit.card, {0.5f, 0.5f}, {190.0f, -100.0f}, {340.0f, 150.0f},
                               {.color = W::GREY, .text = "No", .fontSize = 60.0f, .key = "exit.no"});
    // Yes goes to the UI controller, while No just closes the dialog through its entrance.
    yes->onClick.Add(UiKit::Call(ui, &game::UIController::_onClickYesButton));
    W::Closes(no, exit.entrance);
    exit.panel->SetActive(false);
    // The component sits on the UI controller's object, not on the panel, which has just been
    // switched off.
    ui->gameObject()->AddComponent<game::BackKeyDialog>()->dialog = exit.panel;
}

}  // namespace content
