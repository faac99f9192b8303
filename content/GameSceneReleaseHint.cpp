#include "content/GameScene.h"
#include "content/GameWidgets.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/PlayerController.h"
#include "game/ui/ReleaseHint.h"

// The Game scene's one-time tip over the run: "Release over black" on a dark pill in the lower
// part of the screen, and above it a finger that presses and lifts, leaving a ring behind.

namespace content {

using namespace engine;
using W = GameWidgets;
using Icon = UiArt::Icon;

namespace {

constexpr float PILL_Y = W::BOTTOM_CLEAR + 200.0f;
constexpr glm::vec2 PILL_SIZE{840.0f, 150.0f};
constexpr float FINGER_SIZE = 210.0f;
// Where the fingertip touches, above the pill; the hand hangs below it.
constexpr float TOUCH_Y = PILL_Y + 75.0f + 120.0f;
// The fingertip in the hand's picture: a little left of its centre and near its top.
constexpr glm::vec2 FINGERTIP{-0.09f * FINGER_SIZE * 0.5f, 0.7f * FINGER_SIZE * 0.5f};

}  // namespace

void GameScene::BuildReleaseHint(game::PlayerController* ball, Transform* menu) {
    GameObject* root = UiKit::Stretched("ReleaseHint", menu)->gameObject();
    auto* hint = root->AddComponent<game::ReleaseHint>();
    hint->ball = ball;

    GameObject* tip = UiKit::Stretched("ReleaseHintTip", root->transform())->gameObject();
    auto* group = tip->AddComponent<CanvasGroup>();
    // A tip, never a control: every touch goes through it to the game.
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    hint->group = group;

    const glm::vec2 foot{0.5f, 0.0f};
    RectTransform* pill =
        UiKit::Pinned("ReleaseHintPill", tip->transform(), foot, {0.5f, 0.5f}, {0.0f, PILL_Y}, PILL_SIZE);
    UiKit::AddImage(pill->gameObject(), UiArt::Pill(), {.color = Color(0.0f, 0.0f, 0.0f, 0.5f)});
    W::Label("ReleaseHintText", pill->transform(), {0.0f, 0.0f}, {PILL_SIZE.x - 80.0f, PILL_SIZE.y - 30.0f},
             "Release over black", 68.0f, Color::White(), "hint.release_over_black");

    RectTransform* touch =
        UiKit::Pinned("ReleaseHintTouch", tip->transform(), foot, {0.5f, 0.5f}, {0.0f, TOUCH_Y}, {160.0f, 160.0f});
    hint->touchRing = UiKit::AddImage(
        UiKit::Centered("ReleaseHintRing", touch->transform(), {0.0f, 0.0f}, {160.0f, 160.0f})->gameObject(),
        UiArt::IconSprite(Icon::TouchRing), {});
    hint->touchDot = UiKit::AddImage(
        UiKit::Centered("ReleaseHintDot", touch->transform(), {0.0f, 0.0f}, {64.0f, 64.0f})->gameObject(),
        UiArt::Circle(), {});

    RectTransform* finger = UiKit::Pinned("ReleaseHintFinger", tip->transform(), foot, {0.5f, 0.5f},
                                          glm::vec2(0.0f, TOUCH_Y) - FINGERTIP, {FINGER_SIZE, FINGER_SIZE});
    UiKit::AddImage(UiKit::Stretched("ReleaseHintFingerOutline", finger->transform())->gameObject(),
                    UiArt::IconSprite(Icon::FingerOutline), {.color = Color(W::SHADE.r, W::SHADE.g, W::SHADE.b, 0.8f)});
    UiKit::AddImage(UiKit::Stretched("ReleaseHintFingerIcon", finger->transform())->gameObject(),
                    UiArt::IconSprite(Icon::Finger), {});
    hint->finger = finger;
}

}  // namespace content
