#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class PlayerController;

// The one-time tip "Release over black", with a finger that lifts off the screen. It shows
// while a dark part is near a ball that is alive and not on fire, fades when there is none
// (or the ball is on fire) and comes back with the next, until the player has let go and,
// standing, had a dark part under the ball and lived; that is remembered in the preferences
// (PrefsKeys::RELEASE_HINT_LEARNED) and the tip never shows again. It hides when the run
// ends. It takes no touches.
class ReleaseHint : public engine::Behaviour {
public:
    // The ring under the ball and the ones below it that count as near.
    static constexpr int NEAR_RINGS = 6;
    static constexpr float FADE_IN_SEC = 0.25f;
    static constexpr float FADE_OUT_SEC = 0.4f;
    // One press and lift of the finger.
    static constexpr float LIFT_PERIOD_SEC = 1.3f;
    static constexpr float LIFT_HEIGHT = 70.0f;

    // Whether this player has already learnt to let go over black.
    static bool Learned();

    // Off for good when the player has learnt it; else hidden until a dark part comes near.
    void Start() override;
    // Watches the ball and the rings under it, fades and animates the tip.
    void Update() override;

    engine::Ref<PlayerController> ball;
    // Shown and hidden as a whole; the group fades it and lets every touch through.
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::RectTransform> finger;
    // The touch under the fingertip: a dot while the finger is down, a ring that grows and
    // fades as it lifts.
    engine::Ref<engine::Image> touchDot;
    engine::Ref<engine::Image> touchRing;

private:
    // Waiting for a dark part to come near; up; fading (back to Waiting, or up again if one
    // comes near); fading for good once learnt.
    enum class State { Waiting, Showing, Hiding, Leaving };

    bool DarkPartNear() const;
    // Whether the ball stands, alive, with a dark part of the ring under it beneath it.
    bool StandingOverDark() const;
    void Animate();
    void SetShown(bool shown);

    State state = State::Waiting;
    glm::vec2 fingerBase{0.0f};
    float alpha = 0.0f;
    float clock = 0.0f;
    bool wasDown = false;
    // The player let go (alive, not on fire) and has not pressed since.
    bool released = false;
};

}  // namespace game
