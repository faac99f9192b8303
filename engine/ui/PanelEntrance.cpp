#include "engine/ui/PanelEntrance.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// The card is fully opaque this soon after it starts to move, well before it is still.
constexpr float CARD_FADE_SEC = 0.1f;

float Fraction(float t, float span) { return span > 0.0f ? std::clamp(t / span, 0.0f, 1.0f) : 1.0f; }

// The curves of the motion, p in 0..1. The UI sits below the tweening library, so it keeps
// the ones it needs: a rise that overshoots a little and settles, and plain slow-downs.
float Overshoot(float p) {
    constexpr float BACK = 1.70158f;
    const float q = p - 1.0f;
    return 1.0f + (BACK + 1.0f) * q * q * q + BACK * q * q;
}
float SlowingCubic(float p) {
    const float q = 1.0f - p;
    return 1.0f - q * q * q;
}
float SlowingSquare(float p) { return 1.0f - (1.0f - p) * (1.0f - p); }

}  // namespace

PanelEntrance* PanelEntrance::Attach(GameObject* panel, Transform* card, float delaySec) {
    if (!panel) return nullptr;
    auto groupOn = [](GameObject* g) {
        CanvasGroup* group = g->GetComponent<CanvasGroup>();
        return group ? group : g->AddComponent<CanvasGroup>();
    };
    CanvasGroup* gate = groupOn(panel);
    CanvasGroup* cardGroup = card ? groupOn(card->gameObject()) : nullptr;
    auto* entrance = panel->AddComponent<PanelEntrance>();
    entrance->delaySec = delaySec;
    entrance->dim = Ref<Image>(panel->GetComponent<Image>());
    entrance->gate = Ref<CanvasGroup>(gate);
    entrance->card = Ref<Transform>(card);
    entrance->cardGroup = Ref<CanvasGroup>(cardGroup);
    // Added to a panel already on screen, it starts now that it knows its parts.
    if (panel->activeInHierarchy()) entrance->OnEnable();
    return entrance;
}

void PanelEntrance::OnEnable() {
    isClosing = false;
    afterClose = {};
    startedAt = Time::unscaledTime();
    elapsedSec = 0.0f;
    moving = true;
    Apply();
}

void PanelEntrance::Update() {
    if (!moving) return;
    const double now = Time::unscaledTime();
    // Covered, the clock stops where the card would start to move.
    if (!isClosing && Covered() && now - startedAt > delaySec) startedAt = now - delaySec;
    elapsedSec = static_cast<float>(now - startedAt);
    Apply();
}

bool PanelEntrance::Covered() const {
    const GameObject* cover = coveredBy.Get();
    return cover && cover->activeInHierarchy();
}

void PanelEntrance::Close(std::function<void()> then) {
    // Nothing shown: no exit to play, but what was to follow it still happens.
    if (!gameObject()->activeInHierarchy()) {
        if (then) then();
        return;
    }
    if (isClosing) return;
    isClosing = true;
    afterClose = std::move(then);
    startedAt = Time::unscaledTime();
    elapsedSec = 0.0f;
    moving = true;
    Apply();
}

void PanelEntrance::RememberRest() {
    if (restKnown || (!dim && !card)) return;
    if (Image* image = dim.Get()) dimAlpha = image->color().a;
    if (Transform* c = card.Get())
        if (RectTransform* rect = c->gameObject()->GetComponent<RectTransform>())
            cardRestY = rect->anchoredPosition().y;
    restKnown = true;
}

void PanelEntrance::Apply() {
    RememberRest();
    if (isClosing)
        ApplyExit(elapsedSec);
    else
        ApplyEntrance(elapsedSec, Covered());
}

void PanelEntrance::ApplyEntrance(float t, bool covered) {
    const bool shown = !covered && t >= delaySec;
    if (CanvasGroup* g = gate.Get()) {
        g->SetAlpha(shown ? 1.0f : 0.0f);
        g->SetBlocksRaycasts(shown);
        g->SetInteractable(shown);
    }
    const float u = std::max(0.0f, t - delaySec);
    if (Image* image = dim.Get()) {
        Color c = image->color();
        c.a = dimAlpha * SlowingSquare(Fraction(u, DIM_SEC));
        image->SetColor(c);
    }
    const float p = Fraction(u, CARD_SEC);
    ShowCard(CARD_START_DROP * (1.0f - Overshoot(p)), SlowingCubic(Fraction(u, CARD_FADE_SEC)));
    if (shown && u >= CARD_SEC && u >= DIM_SEC) moving = false;
}

void PanelEntrance::ApplyExit(float t) {
    // Leaving, the panel no longer stands in the way: a tap goes to what is under it.
    if (CanvasGroup* g = gate.Get()) {
        g->SetBlocksRaycasts(false);
        g->SetInteractable(false);
    }
    const float p = Fraction(t, EXIT_SEC);
    if (Image* image = dim.Get()) {
        Color c = image->color();
        c.a = dimAlpha * (1.0f - p);
        image->SetColor(c);
    }
    const float q = p * p;
    ShowCard(CARD_START_DROP * 0.5f * q, 1.0f - q);
    if (p < 1.0f) return;
    moving = false;
    std::function<void()> then = std::move(afterClose);
    afterClose = {};
    if (then)
        then();
    else
        gameObject()->SetActive(false);
}

void PanelEntrance::ShowCard(float drop, float alpha) {
    if (Transform* c = card.Get()) {
        if (RectTransform* rect = c->gameObject()->GetComponent<RectTransform>()) {
            const glm::vec2 at = rect->anchoredPosition();
            rect->SetAnchoredPosition({at.x, cardRestY - drop});
        }
    }
    if (CanvasGroup* g = cardGroup.Get()) g->SetAlpha(alpha);
}

}  // namespace engine
