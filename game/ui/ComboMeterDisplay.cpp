#include "game/ui/ComboMeterDisplay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/ComboFire.h"
#include "game/gameplay/PlayerController.h"

namespace game {

using namespace engine;

namespace {

constexpr float TAU = 6.2831853f;

Color WithAlpha(Color color, float alpha) {
    color.a = alpha;
    return color;
}

// 0..1, a wavering that never quite repeats: flames, not a metronome.
float Flicker(float t) { return 0.5f + 0.3f * std::sin(t * 23.0f) + 0.2f * std::sin(t * 37.0f + 1.3f); }

void SetColor(const Ref<Image>& image, const Color& color) {
    if (Image* i = image.Get()) i->SetColor(color);
}

}  // namespace

ComboMeterDisplay::State ComboMeterDisplay::StateOf(const PlayerController& ball) {
    if (!ball.isComboEnabled) return State::Off;
    if (!ball.isComboReached) return State::Filling;
    return ball.comboTimer <= PlayerController::COMBO_WARNING_LEVEL ? State::Warning : State::Reached;
}

void ComboMeterDisplay::OnEnable() {
    clockSec = 0.0f;
    shown = State::Off;
}

void ComboMeterDisplay::LateUpdate() {
    const PlayerController* ball = playerController.Get();
    if (!ball) return;
    clockSec += Time::deltaTime();
    shown = StateOf(*ball);
    const Image* bar = fill.Get();
    Dress(shown, bar ? bar->fillAmount() : ball->comboTimer, ComboFire::FlashOn(*ball));
}

void ComboMeterDisplay::Dress(State state, float level, bool flashOn) {
    level = std::clamp(level, 0.0f, 1.0f);
    const float t = clockSec;
    float scale = 1.0f, glowAlpha = 0.0f, sparkAlpha = 0.0f, sweepAlpha = 0.0f, warningAlpha = 0.0f;
    Color bar = FILL_WARM, glowColor = FILL_HOT, frameColor = FRAME, badgeColor = Color::White(),
          flameColor = FILL_HOT;

    switch (state) {
        case State::Off:
        case State::Filling: {
            bar = Color::Lerp(FILL_WARM, FILL_HOT, level);
            sparkAlpha = 0.9f;
            glowAlpha = 0.35f * level;
            flameColor = bar;
            if (level > PULSE_FROM) {
                // Nearly there: the meter throbs, harder the closer it is to full.
                const float near = (level - PULSE_FROM) / (1.0f - PULSE_FROM);
                const float beat = 0.5f + 0.5f * std::sin(t * TAU * PULSE_HZ);
                scale = 1.0f + 0.06f * near * beat;
                glowAlpha += 0.4f * near * beat;
            }
            break;
        }
        case State::Reached: {
            const float f = Flicker(t);
            bar = Color::Lerp(FIRE_DEEP, FIRE_BRIGHT, f);
            scale = 1.04f + 0.02f * std::sin(t * TAU * 2.0f);
            glowAlpha = 0.65f + 0.3f * f;
            glowColor = FIRE_DEEP;
            frameColor = FRAME_ON_FIRE;
            sparkAlpha = 1.0f;
            sweepAlpha = 0.8f;
            badgeColor = Color::Lerp(FIRE_DEEP, FIRE_BRIGHT, 0.35f * f);
            flameColor = Color::White();
            break;
        }
        case State::Warning: {
            // Running out: the whole meter blinks between the blaze and a white flash, in step
            // with the aura and the ticks.
            const float on = flashOn ? 1.0f : 0.0f;
            bar = Color::Lerp(FIRE_DEEP, FLASH, on);
            scale = 1.0f + 0.05f * on;
            glowAlpha = 0.3f + 0.6f * on;
            glowColor = FIRE_DEEP;
            frameColor = Color::Lerp(FRAME_ON_FIRE, FIRE_DEEP, on);
            sparkAlpha = on;
            warningAlpha = 0.25f + 0.65f * on;
            badgeColor = Color::Lerp(FIRE_DEEP, FLASH, on);
            flameColor = Color::Lerp(Color::White(), FIRE_DEEP, on);
            break;
        }
    }

    // An empty bar draws nothing: not even the round cap it would shrink to.
    const float barAlpha = level > 0.0f ? 1.0f : 0.0f;
    SetColor(fill, WithAlpha(bar, barAlpha));
    SetColor(shine, WithAlpha(Color::White(), barAlpha));
    SetColor(glow, WithAlpha(glowColor, glowAlpha));
    SetColor(frame, frameColor);
    SetColor(warning, WithAlpha(FIRE_DEEP, warningAlpha));
    SetColor(badge, badgeColor);
    SetColor(flame, flameColor);
    // Each showing pops in: from small, a touch past its size, and back.
    const float appear = std::min(1.0f, clockSec / APPEAR_SEC);
    const float q = appear - 1.0f;
    scale *= 0.6f + 0.4f * (1.0f + 3.4f * q * q * q + 2.4f * q * q);
    if (RectTransform* b = body.Get()) b->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    Place(level, sparkAlpha * barAlpha, sweepAlpha * barAlpha);
}

void ComboMeterDisplay::Place(float level, float sparkAlpha, float sweepAlpha) {
    // The bar grows from its left end and never gets shorter than its own round cap.
    const float width = std::max(barSize.y, level * barSize.x);
    for (const Ref<Image>& part : {fill, shine})
        if (Image* image = part.Get()) image->rectTransform()->SetSizeDelta({width, barSize.y});
    // Spark and gleam are placed from the middle of the bar's full length.
    const float left = -0.5f * barSize.x;
    if (Image* s = spark.Get()) {
        s->rectTransform()->SetAnchoredPosition({left + width - 0.5f * barSize.y, 0.0f});
        s->SetColor(WithAlpha(FLASH, sparkAlpha));
    }
    if (Image* s = sweep.Get()) {
        const float run = std::fmod(clockSec * SWEEP_HZ, 1.0f);
        s->rectTransform()->SetAnchoredPosition({left + run * width, 0.0f});
        // In and out at the ends of each run, so it never pops at the bar's tips.
        s->SetColor(WithAlpha(Color::White(), sweepAlpha * std::sin(run * TAU * 0.5f)));
    }
}

}  // namespace game
