#include "game/ui/ReleaseHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerController.h"
#include "game/persistence/PrefsKeys.h"
#include "tween/Ease.h"

namespace game {

using namespace engine;

namespace {

// The finger's beat, as shares of one period: down, lifting, back down again.
constexpr float LIFT_START = 0.45f;
constexpr float LIFT_END = 0.7f;
constexpr float RING_END = 0.9f;
constexpr float DOT_ALPHA = 0.55f;
constexpr float RING_ALPHA = 0.9f;
constexpr float PRESSED_SCALE = 0.92f;
constexpr float LIFTED_SCALE = 1.06f;

void SetAlpha(Image* image, float alpha) {
    if (!image) return;
    Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

}  // namespace

bool ReleaseHint::Learned() { return PlayerPrefs::GetInt(PrefsKeys::RELEASE_HINT_LEARNED, 0) != 0; }

void ReleaseHint::Start() {
    if (RectTransform* f = finger.Get()) fingerBase = f->anchoredPosition();
    SetShown(false);
    if (Learned()) SetEnabled(false);
}

void ReleaseHint::Update() {
    PlayerController* b = ball.Get();
    if (!b) return;
    const float dt = Time::deltaTime();

    // A release while alive and not on fire: from then until the next press, a dark part
    // under the standing ball means the player let go over black and lived.
    const bool down = b->mouseDown;
    if (wasDown && !down && b->isEnabled && !b->isComboReached) released = true;
    if (down || !b->isEnabled) released = false;
    wasDown = down;
    if (state != State::Leaving && released && StandingOverDark()) {
        PlayerPrefs::SetInt(PrefsKeys::RELEASE_HINT_LEARNED, 1);
        PlayerPrefs::Save();
        Log::Info("ReleaseHint: the player let go over a dark part; the tip is done");
        state = State::Leaving;
    }

    // Up while a dark part is near a ball that is alive and not on fire (on fire every dark
    // part smashes); it fades when there is none, and comes back with the next.
    const bool wanted = b->isStart && b->isEnabled && !b->isComboReached && DarkPartNear();
    switch (state) {
        case State::Waiting:
            if (!wanted) break;
            state = State::Showing;
            clock = 0.0f;
            alpha = 0.0f;
            SetShown(true);
            break;
        case State::Showing:
        case State::Hiding:
            if (!b->isEnabled) {
                state = State::Waiting;
                SetShown(false);
                return;
            }
            state = wanted ? State::Showing : State::Hiding;
            if (state == State::Showing) alpha = std::min(1.0f, alpha + dt / FADE_IN_SEC);
            break;
        case State::Leaving: break;
    }
    if (state == State::Hiding || state == State::Leaving) {
        alpha -= dt / FADE_OUT_SEC;
        if (alpha <= 0.0f) {
            SetShown(false);
            if (state == State::Leaving) SetEnabled(false);
            state = State::Waiting;
            return;
        }
    }
    if (state != State::Waiting) Animate();
}

bool ReleaseHint::DarkPartNear() const {
    const PlayerController* b = ball.Get();
    const LevelController* tower = b ? b->levelController.Get() : nullptr;
    if (!tower) return false;
    const size_t rings = std::min(tower->platformsQueue.size(), static_cast<size_t>(NEAR_RINGS));
    for (size_t i = 0; i < rings; ++i) {
        const Platform* ring = tower->platformsQueue[i].Get();
        if (!ring) continue;
        for (const Ref<Collider>& part : ring->platformColliders)
            if (const Collider* c = part.Get(); c && c->CompareTag(Platform::OBSTACLE_TAG)) return true;
    }
    return false;
}

bool ReleaseHint::StandingOverDark() const {
    PlayerController* b = ball.Get();
    if (!b || !b->isEnabled || b->mouseDown) return false;
    LevelController* tower = b->levelController.Get();
    Platform* head = tower ? tower->NextPlatform() : nullptr;
    return head && b->CheckPlatformGround(head);
}

void ReleaseHint::Animate() {
    if (CanvasGroup* g = group.Get()) g->SetAlpha(alpha);
    clock += Time::deltaTime();
    const float p = std::fmod(clock, LIFT_PERIOD_SEC) / LIFT_PERIOD_SEC;
    // Down, then up and a little larger as it lifts, then back down to press again.
    float lift = 0.0f;
    if (p >= LIFT_START && p < LIFT_END)
        lift = tween::Evaluate(tween::Ease::OutQuad, (p - LIFT_START) / (LIFT_END - LIFT_START));
    else if (p >= LIFT_END)
        lift = 1.0f - tween::Evaluate(tween::Ease::InOutSine, (p - LIFT_END) / (1.0f - LIFT_END));
    if (RectTransform* f = finger.Get()) {
        f->SetAnchoredPosition(fingerBase + glm::vec2(0.0f, LIFT_HEIGHT * lift));
        const float scale = PRESSED_SCALE + (LIFTED_SCALE - PRESSED_SCALE) * lift;
        f->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    }
    // The touch: a dot while the finger is down; as it lifts, a ring that grows and fades.
    SetAlpha(touchDot.Get(), p < LIFT_START ? DOT_ALPHA : DOT_ALPHA * std::max(0.0f, 1.0f - 4.0f * lift));
    const float ring = p >= LIFT_START && p < RING_END ? (p - LIFT_START) / (RING_END - LIFT_START) : -1.0f;
    SetAlpha(touchRing.Get(), ring >= 0.0f ? RING_ALPHA * (1.0f - ring) : 0.0f);
    if (Image* r = touchRing.Get()) {
        const float scale = 0.6f + 0.9f * std::max(0.0f, ring);
        r->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    }
}

void ReleaseHint::SetShown(bool shown) {
    CanvasGroup* g = group.Get();
    if (!g) return;
    g->SetAlpha(shown ? alpha : 0.0f);
    g->gameObject()->SetActive(shown);
}

}  // namespace game
