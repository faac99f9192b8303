/*
 * Draws sample adverts over the game and holds no advert state of its own. Ensure creates one
 * overlay that outlives scene changes, and Awake builds a banner strip and a full-screen panel,
 * both hidden. Each LateUpdate asks Adverts what is showing and passes it to Show, which touches
 * the widgets only on a change. The close button goes the other way: it tells Adverts, and the
 * panel disappears once the next poll finds no advert showing.
 */
#include "sdk/AdvertOverlay.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "sdk/Adverts.h"

namespace sdk {

using namespace engine;

namespace {

Ref<AdvertOverlay> current;

const Color AD_YELLOW{1.0f, 0.84f, 0.2f, 1.0f};
const Color AD_INK{0.12f, 0.1f, 0.05f, 1.0f};

Text* MakeText(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size, const std::string& text,
               float fontSize, const Color& color) {
    return UiKit::Label(name, parent, position, size, text, {.size = fontSize, .color = color, .bold = true});
}

}  // namespace

AdvertOverlay* AdvertOverlay::Ensure() {
    // Returns the existing overlay while the Ref still resolves, and builds a new one otherwise,
    // so callers may use this as often as they like.
    if (AdvertOverlay* overlay = current.Get()) return overlay;
    GameObject* root = GameObject::Create(OBJECT_NAME);
    auto* overlay = root->AddComponent<AdvertOverlay>();
    SceneManager::DontDestroyOnLoad(root);
    current = Ref<AdvertOverlay>(overlay);
    return overlay;
}

void AdvertOverlay::Awake() {
    GameObject* root = gameObject();
    if (!root->GetComponent<Canvas>()) root->AddComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
    Transform* parent = root->transform();

    // The anchors span the full width, so the size's 0 means no extra width. The pivot at the foot
    // makes the strip grow upwards from its position, which lets LateUpdate raise it by changing y
    // alone.
    RectTransform* strip = UiKit::Rect("AdBanner", parent,
                                       {.anchorMin = {0.0f, 0.0f},
                                        .anchorMax = {1.0f, 0.0f},
                                        .pivot = {0.5f, 0.0f},
                                        .position = {0.0f, 0.0f},
                                        .size = {0.0f, BANNER_HEIGHT}});
    Image* stripImage = strip->gameObject()->AddComponent<Image>();
    stripImage->SetColor(AD_YELLOW);
    MakeText("AdBannerLabel", strip->transform(), {0.0f, 0.0f}, {1000.0f, BANNER_HEIGHT}, "SAMPLE AD  -  banner", 48.0f,
             AD_INK);
    strip->gameObject()->SetActive(false);
    banner = strip->gameObject();

    RectTransform* panel = UiKit::Stretched("AdScreen", parent);
    panel->gameObject()->AddComponent<Image>()->SetColor({0.06f, 0.06f, 0.1f, 0.97f});
    RectTransform* frame =
        UiKit::Pinned("AdFrame", panel->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 80.0f}, {900.0f, 900.0f});
    Image* frameImage = frame->gameObject()->AddComponent<Image>();
    frameImage->SetColor(AD_YELLOW);
    // The frame is only a backdrop for the text and takes no touches.
    frameImage->SetRaycastTarget(false);
    // The title, body and countdown start empty because their words depend on the kind of advert;
    // Show fills them in.
    titleText = MakeText("AdTitle", panel->transform(), {0.0f, 700.0f}, {1000.0f, 140.0f}, "", 64.0f, AD_YELLOW);
    bodyText = MakeText("AdBody", frame->transform(), {0.0f, 120.0f}, {820.0f, 420.0f}, "", 52.0f, AD_INK);
    countdownText = MakeText("AdCountdown", frame->transform(), {0.0f, -250.0f}, {820.0f, 200.0f}, "", 120.0f, AD_INK);

    RectTransform* closeRect = UiKit::Pinned(CLOSE_BUTTON_NAME, panel->transform(), {0.5f, 0.0f}, {0.5f, 0.0f},
                                             {0.0f, 260.0f}, {620.0f, 150.0f});
    closeRect->gameObject()->AddComponent<Image>()->SetColor({0.92f, 0.92f, 0.95f, 1.0f});
    closeButton = closeRect->gameObject()->AddComponent<Button>();
    closeButton->onClick.Add(this, &AdvertOverlay::_onClickClose);
    closeLabel =
        MakeText("AdCloseLabel", closeRect->transform(), {0.0f, 0.0f}, {600.0f, 140.0f}, "Close", 50.0f, AD_INK);
    panel->gameObject()->SetActive(false);
    screen = panel->gameObject();
}

void AdvertOverlay::LateUpdate() {
    if (GameObject* strip = banner.Get()) {
        if (strip->activeSelf() != Adverts::IsBannerVisible()) strip->SetActive(Adverts::IsBannerVisible());
        // The banner sits on the safe area's foot, above a gesture or navigation bar.
        const float pixelsPerUnit = RectTransform::PlacementOf(gameObject()).scale.y;
        // The safe area is in pixels and the position in canvas units: a foot of 96 pixels at a
        // scale of 2 gives 48 units. A scale of zero leaves the strip where it is.
        if (pixelsPerUnit > 0.0f)
            RectTransform::Of(strip)->SetAnchoredPosition({0.0f, Screen::safeArea().y / pixelsPerUnit});
    }
    // The interstitial is asked about first, so it wins if both kinds are reported as showing.
    if (Adverts::IsInterstitialShowing()) {
        const bool closable = Adverts::CanCloseInterstitial();
        // An interstitial shows "AD" and no number, so its 0 or 1 never reaches a label.
        Show(Shown::Interstitial, closable ? 0 : 1, closable);
    } else if (Adverts::IsRewardedShowing()) {
        // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only when no time is left. The
        // label therefore changes once a second, not every frame.
        Show(Shown::Rewarded, static_cast<int>(std::ceil(Adverts::RewardedSecondsLeft())), true);
    } else {
        Show(Shown::None, -1, false);
    }
}

void AdvertOverlay::Show(Shown kind, int seconds, bool closable) {
    // Labels change only when what they say changes, so a showing advert costs no layout.
    if (kind == shown && seconds == shownSeconds && closable == shownClosable) return;
    // Must be worked out before the next line overwrites the kind it compares with.
    const bool kindChanged = kind != shown;
    shown = kind;
    shownSeconds = seconds;
    shownClosable = closable;
    if (GameObject* panel = screen.Get()) panel->SetActive(kind != Shown::None);
    // The labels may keep their old words while the panel is hidden: the next advert is a change
    // of kind, which rewrites them.
    if (kind == Shown::None) return;
    if (kindChanged) {
        const bool rewarded = kind == Shown::Rewarded;
        if (Text* t = titleText.Get()) t->SetText(rewarded ? "SAMPLE REWARDED VIDEO" : "SAMPLE INTERSTITIAL AD");
        if (Text* t = bodyText.Get())
            t->SetText(rewarded ? "A sample advert.\nWatch to the end to earn the reward."
                                : "A sample advert.\nThe real game shows an advert here.");
    }
    // Unlike the title and body, these follow the seconds and the closable flag, so they are set
    // on every change and not only on a new kind.
    if (kind == Shown::Rewarded) {
        if (Text* t = countdownText.Get()) t->SetText(std::to_string(seconds));
        if (Text* t = closeLabel.Get()) t->SetText("Close (no reward)");
    } else {
        if (Text* t = countdownText.Get()) t->SetText("AD");
        if (Text* t = closeLabel.Get()) t->SetText(closable ? "Close" : "Close in a moment");
    }
    // An interstitial cannot be closed until Adverts allows it, while LateUpdate passes a rewarded
    // advert as closable from the start.
    if (Button* b = closeButton.Get()) b->SetInteractable(closable);
}

// Does not hide the panel itself, so the overlay cannot disagree with Adverts about whether an
// advert is still showing.
void AdvertOverlay::_onClickClose() { Adverts::Close(); }

}  // namespace sdk
