#include "content/PlatformServicesContent.h"

#include "content/TableText.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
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

constexpr const char* CONSENT_PANEL_NAME = "ConsentPanel";

// A string-table text: `content` is the English shown until the tables are read.
Text* Label(const std::string& name, GameObject* parent, const std::string& content, const std::string& key, float size,
            glm::vec2 position, glm::vec2 box, const Color& color) {
    Text* text = UiKit::Label(name, parent->transform(), position, box, content, {.size = size, .color = color});
    TableText::Localize(text, key);
    return text;
}

Button* LabelledButton(const std::string& name, GameObject* parent, const std::string& label, const std::string& key,
                       glm::vec2 position, glm::vec2 size, const Color& color) {
    GameObject* g = UiKit::Centered(name, parent->transform(), position, size)->gameObject();
    Button* button = UiKit::AddButton(g, nullptr, color);
    Label("Label", g, label, key, 44.0f, {0.0f, 0.0f}, size, Color::White());
    return button;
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

GameObject* AddConsentPanel(int sortingOrder) {
    // Init loaded again (the reset) asks again with a fresh panel; the earlier one, kept across
    // loads, goes, so one Close still closes what the player sees.
    if (GameObject* earlier = GameObject::Find(CONSENT_PANEL_NAME)) Object::Destroy(earlier);
    GameObject* root = GameObject::Create(CONSENT_PANEL_NAME);
    game::GDPRScript* script = root->AddComponent<game::GDPRScript>();

    GameObject* canvasObject = GameObject::Create("ConsentCanvas", root->transform());
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    GameObject* panel =
        UiKit::Centered("ConsentBox", canvasObject->transform(), {0.0f, 0.0f}, {900.0f, 820.0f})->gameObject();
    panel->AddComponent<Image>()->SetColor({0.12f, 0.13f, 0.18f, 1.0f});

    const Color ink = Color::White();
    Label("Title", panel, "Privacy", "privacy.title", 64.0f, {0.0f, 320.0f}, {820.0f, 110.0f}, ink)->SetBold(true);
    Label("Body", panel,
          "Ringfall can use data about this device for analytics and personalised ads. "
          "You can change your choice here at any time.",
          "consent.notice", 40.0f, {0.0f, 150.0f}, {820.0f, 220.0f}, ink)
        ->SetWrap(true);

    GameObject* popOn = Label("ConsentPopOn", panel, "Personalised ads: on", "consent.granted", 44.0f, {0.0f, -10.0f},
                              {820.0f, 80.0f}, {0.45f, 0.9f, 0.5f, 1.0f})
                            ->gameObject();
    GameObject* popOff = Label("ConsentPopOff", panel, "Personalised ads: off", "consent.denied", 44.0f, {0.0f, -10.0f},
                               {820.0f, 80.0f}, {0.95f, 0.55f, 0.45f, 1.0f})
                             ->gameObject();

    Button* turnOn = LabelledButton("ConsentTurnOnButton", panel, "Turn on", "consent.turn_on", {-200.0f, -200.0f},
                                    {360.0f, 130.0f}, {0.2f, 0.6f, 0.3f, 1.0f});
    Button* turnOff = LabelledButton("ConsentTurnOffButton", panel, "Turn off", "consent.turn_off", {-200.0f, -200.0f},
                                     {360.0f, 130.0f}, {0.7f, 0.3f, 0.25f, 1.0f});
    Button* close = LabelledButton("ConsentCloseButton", panel, "Close", "common.close", {200.0f, -200.0f},
                                   {360.0f, 130.0f}, {0.35f, 0.37f, 0.45f, 1.0f});

    script->consentCanvas = canvasObject;
    script->turnOnBtn = turnOn->gameObject();
    script->turnOffBtn = turnOff->gameObject();
    script->popOn = popOn;
    script->popOff = popOff;
    Ref<game::GDPRScript> self(script);
    turnOn->onClick.Add([self] {
        if (self) self->ConsentYes();
    });
    turnOff->onClick.Add([self] {
        if (self) self->ConsentNo();
    });
    close->onClick.Add([self] {
        if (self) self->HideConsentCanvas();
    });
    SceneManager::DontDestroyOnLoad(root);
    return root;
}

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

game::SendEventLog* AddSendEventLog(GameObject* object) {
    return object ? object->AddComponent<game::SendEventLog>() : nullptr;
}

}  // namespace content
