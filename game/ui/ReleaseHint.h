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
// when a dark part first comes near the ball while the ball is not on fire, and stays up
// until the player lets go with a dark part under the ball and lives; that is remembered in
// the preferences (PrefsKeys::RELEASE_HINT_LEARNED) and the tip never shows again. It makes
// way while the ball is on fire, hides when the run ends, and comes back with the next dark
// part near a ball that is not on fire (after a revive too). It takes no touches.
class ReleaseHint : public engine::Behaviour {
public:
    // The ring under the ball and the ones below it that count as near.
    static constexpr int NEAR_RINGS = 6;
    // How long after a release a dark part under the ball still counts as let go over: the
    // descent's next probe, or the grace that a run of smashes earns.
    static constexpr float RELEASE_WINDOW_SEC = 0.15f;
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
    // Waiting for a dark part to come near; up; fading while the ball is on fire (back to
    // Waiting); fading for good once learnt.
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
    // Time left in which a release counts as let go over black (negative: no release).
    float releaseWindow = -1.0f;
};

}  // namespace game
