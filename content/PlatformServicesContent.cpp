/*
 * Creates the objects that carry the platform-service components and builds the privacy-consent
 * dialog. The three services get one plain object each, while the dialog is a tree of widgets
 * whose parts are handed to a GDPRScript on its root. The last two functions instead attach a
 * component to an object the caller already has. Button callbacks hold a Ref and test it on each
 * click, so a click that outlives its component does nothing.
 */
#include "content/PlatformServicesContent.h"

#include <string>

#include "content/GameWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelEntrance.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/platform-services/FirebaseManager.h"
#include "game/platform-services/GDPRScript.h"
#include "game/platform-services/InAppUpdateManager.h"
#include "game/platform-services/RateUsHandler.h"
#include "game/platform-services/ReviewManagerCaller.h"
#include "game/platform-services/SendEventLog.h"

using namespace engine;

namespace content {

namespace {

// Both the name given to the root and the name searched for when Init loads again. The two must
// match, or the earlier panel would stay beside the new one.
constexpr const char* CONSENT_PANEL_NAME = "ConsentPanel";

using W = GameWidgets;

// The state line: a soft pill in the state's colour with its text on it.
GameObject* StateLine(const std::string& name, Transform* card, const std::string& text, const std::string& key,
                      const Color& color) {
    // The position is fixed, so the two state lines lie exactly on top of each other and only one
    // should be active at a time. The pill spans y -165 to -65, between the body text, which ends
    // at -45, and the buttons, which start at -230.
    RectTransform* pill = UiKit::Centered(name, card, {0.0f, -115.0f}, {640.0f, 100.0f});
    // Takes only the red, green and blue of the state's colour and sets a faint alpha, so the
    // label in the full colour stays readable on it.
    UiKit::AddImage(pill->gameObject(), UiArt::Pill(), {.color = Color(color.r, color.g, color.b, 0.16f)});
    W::Label(name + "Label", pill->transform(), {0.0f, 0.0f}, {600.0f, 100.0f}, text, 46.0f, color, key);
    return pill->gameObject();
}

}  // namespace

GameObject* AddAnalyticsManager() {
    GameObject* g = GameObject::Create("FirebaseManager");
    g->AddComponent<game::FirebaseManager>();
    return g;
}

GameObject* AddUpdateCheck() {
    GameObject* g = GameObject::Create("InAppUpdateManager");
    g->AddComponent<game::InAppUpdateManager>();
    return g;
}

GameObject* AddReviewCaller() {
    GameObject* g = GameObject::Create("ReviewManagerCaller");
    g->AddComponent<game::ReviewManagerCaller>();
    return g;
}

void AddPlatformServices() {
    AddAnalyticsManager();
    AddUpdateCheck();
    AddReviewCaller();
}

// The script sits on the root and the canvas on a child, so hiding the canvas leaves the script's
// object active. The root is returned, and it is also what must be destroyed to remove the whole
// panel.
GameObject* AddConsentPanel(int sortingOrder) {
    // Init loaded again (the reset) asks again with a fresh panel; the earlier one, kept across
    // loads, goes, so one Close still closes what the player sees.
    if (GameObject* earlier = GameObject::Find(CONSENT_PANEL_NAME)) Object::Destroy(earlier);
    // Made after the search above, so that search can only find an earlier panel and not this one.
    GameObject* root = GameObject::Create(CONSENT_PANEL_NAME);
    game::GDPRScript* script = root->AddComponent<game::GDPRScript>();

    GameObject* canvasObject = GameObject::Create("ConsentCanvas", root->transform());
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    // Dims the screen as every dialog does, but lets a touch beside the card through to the
    // menu, as the panel always has.
    GameObject* panel = W::Veil("ConsentDim", canvasObject->transform(), 0.45f);
    panel->GetComponent<Image>()->SetRaycastTarget(false);
    Transform* card = W::Card("ConsentBox", panel->transform(), {0.0f, 0.0f}, {900.0f, 960.0f});
    PanelEntrance* entrance = W::Enters(panel, card);

    RectTransform* badge = UiKit::Centered("ConsentBadge", card, {0.0f, 350.0f}, {150.0f, 150.0f});
    UiKit::AddImage(badge->gameObject(), UiArt::Circle(), {.color = W::PURPLE});
    UiKit::AddImage(UiKit::Centered("ConsentBadgeIcon", badge->transform(), {0.0f, 0.0f}, {84.0f, 84.0f})->gameObject(),
                    UiArt::IconSprite(UiArt::Icon::Settings), {});
    W::Label("Title", card, {0.0f, 205.0f}, {820.0f, 110.0f}, "Privacy", 80.0f, W::INK, "privacy.title");
    W::Label("Body", card, {0.0f, 50.0f}, {800.0f, 190.0f},
             "Ringfall can use data about this device for analytics and personalised ads. "
             "You can change your choice here at any time.",
             40.0f, W::SOFT_INK, "consent.notice")
        ->SetWrap(true);

    GameObject* popOn = StateLine("ConsentPopOn", card, "Personalised ads: on", "consent.granted", W::GREEN);
    GameObject* popOff = StateLine("ConsentPopOff", card, "Personalised ads: off", "consent.denied", W::RED);

    const glm::vec2 pill{360.0f, 140.0f};
    // Turn on and turn off share one position and size, as they are alternatives for the same
    // slot; the script receives both objects so that it can switch between them. Close sits at x
    // 200: with a width of 360 it starts at 20, while the shared slot ends at -20.
    Button* turnOn = W::PillButton("ConsentTurnOnButton", card, {0.5f, 0.5f}, {-200.0f, -300.0f}, pill,
                                   {.color = W::GREEN, .text = "Turn on", .fontSize = 54.0f, .key = "consent.turn_on"});
    Button* turnOff =
        W::PillButton("ConsentTurnOffButton", card, {0.5f, 0.5f}, {-200.0f, -300.0f}, pill,
                      {.color = W::ORANGE, .text = "Turn off", .fontSize = 54.0f, .key = "consent.turn_off"});
    Button* close = W::PillButton("ConsentCloseButton", card, {0.5f, 0.5f}, {200.0f, -300.0f}, pill,
                                  {.color = W::GREY, .text = "Close", .fontSize = 54.0f, .key = "common.close"});

    script->consentCanvas = canvasObject;
    script->turnOnBtn = turnOn->gameObject();
    script->turnOffBtn = turnOff->gameObject();
    script->popOn = popOn;
    script->popOff = popOff;
    // The callbacks copy this Ref rather than the raw pointer, which would dangle once the panel
    // is destroyed.
    Ref<game::GDPRScript> self(script);
    turnOn->onClick.Add([self] {
        if (self) self->ConsentYes();
    });
    turnOff->onClick.Add([self] {
        if (self) self->ConsentNo();
    });
    // The card leaves first, then the panel is hidden; a touch during the exit goes through.
    close->onClick.Add([self, leaving = Ref<PanelEntrance>(entrance)] {
        PanelEntrance* e = leaving.Get();
        // Without an entrance there is no exit to wait for, so the canvas is hidden at once;
        // otherwise Close would do nothing.
        if (!e) {
            if (self) self->HideConsentCanvas();
            return;
        }
        // Hiding is passed on as the callback for the end of the exit. The reference is tested
        // again inside it, because the panel may be destroyed while the card is still leaving.
        e->Close([self] {
            if (self) self->HideConsentCanvas();
        });
    });
    // Applied to the root, so the canvas, the card and the script are kept together.
    SceneManager::DontDestroyOnLoad(root);
    return root;
}

// Returns null and adds nothing when there is no button. Each call adds another handler and
// another click listener, so call it once per button. The handler lives on the button's object and
// goes away with it.
game::RateUsHandler* AddRateUsHandler(Button* button, GameObject* popup) {
    if (!button) return nullptr;
    auto* handler = button->gameObject()->AddComponent<game::RateUsHandler>();
    handler->popRateUsCanvas = popup;
    Ref<game::RateUsHandler> self(handler);
    button->onClick.Add([self] {
        if (self) self->OnRateUsButtonClicked();
    });
    return handler;
}

// A null object is accepted and gives null back, so the caller can pass on a failed lookup and
// check the result.
game::SendEventLog* AddSendEventLog(GameObject* object) {
    return object ? object->AddComponent<game::SendEventLog>() : nullptr;
}

}  // namespace content
