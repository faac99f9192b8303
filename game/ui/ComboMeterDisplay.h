#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class PlayerController;

// The combo meter's look. The ball controller sets the bar's fill amount and writes it plain
// white or red; this component, on the meter's object, reads the ball's meter after that every
// frame and dresses the bar for the moment instead: a rounded bar grown to the fill amount, in
// warm colours that heat up as it fills, a glow and a pulse as it nears full, a flickering blaze
// with a running gleam and a golden frame while the combo is reached, and flashes as it runs
// out, with a spark riding the bar's edge.
class ComboMeterDisplay : public engine::Behaviour {
public:
    enum class State { Off, Filling, Reached, Warning };

    // Where the meter of `ball` stands: off, filling, reached, or reached and nearly drained.
    static State StateOf(const PlayerController& ball);

    static constexpr float APPEAR_SEC = 0.18f;
    static constexpr float PULSE_FROM = 0.7f;  // filling above this, the meter pulses
    static constexpr float PULSE_HZ = 5.0f;
    static constexpr float SWEEP_HZ = 1.6f;
    static constexpr engine::Color FILL_WARM{1.0f, 0.82f, 0.28f, 1.0f};
    static constexpr engine::Color FILL_HOT{1.0f, 0.46f, 0.12f, 1.0f};
    static constexpr engine::Color FIRE_DEEP{1.0f, 0.3f, 0.1f, 1.0f};
    static constexpr engine::Color FIRE_BRIGHT{1.0f, 0.74f, 0.22f, 1.0f};
    static constexpr engine::Color FLASH{1.0f, 0.96f, 0.86f, 1.0f};
    static constexpr engine::Color FRAME{1.0f, 1.0f, 1.0f, 0.95f};
    static constexpr engine::Color FRAME_ON_FIRE{1.0f, 0.8f, 0.36f, 1.0f};

    ComboMeterDisplay() = default;
    ComboMeterDisplay(const ComboMeterDisplay&) = delete;
    ComboMeterDisplay& operator=(const ComboMeterDisplay&) = delete;

    // Each showing of the meter starts its animation afresh.
    void OnEnable() override;
    // After the ball's frame (and its smash steps): the look for the meter's state.
    void LateUpdate() override;

    State state() const { return shown; }

    engine::Ref<PlayerController> playerController;
    engine::Ref<engine::RectTransform> body;  // scaled by the pulse
    engine::Ref<engine::Image> frame;
    // The ball's comboFillbarImage: a rounded bar, grown from the left to its fill amount.
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Image> shine;  // a glint along the fill, as long as it
    engine::Ref<engine::Image> glow;
    engine::Ref<engine::Image> spark;  // at the fill's leading edge
    engine::Ref<engine::Image> sweep;  // a gleam that runs along the fill while on fire
    engine::Ref<engine::Image> badge;  // the round flame badge
    engine::Ref<engine::Image> flame;  // the flame on it
    engine::Ref<engine::Image> warning;  // on the ball's comboWarningObject
    glm::vec2 barSize{0.0f};             // the fill's size at 1

private:
    void Dress(State state, float level, bool flashOn);
    void Place(float level, float sparkAlpha, float sweepAlpha);

    State shown = State::Off;
    float clockSec = 0.0f;
};

}  // namespace game
