/*
 * Follows the ball's combo state and turns its changes into sound, particles, a screen tint and a
 * popping word. LateUpdate compares the ball's state with `burning`: a rise calls Ignite, a fall
 * calls Douse, and the three Animate methods then draw the frame from the timers those two set.
 * The tint and the word have clocks of their own, so they can outlast the fire and fade after it.
 * Start must have stored the word's resting height and colours before the word is first animated.
 */
#include "game/gameplay/ComboFire.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/ScreenFlash.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"

namespace game {

using namespace engine;

namespace {

// Steps of the word's scale: a text is laid out anew at each pixel size it is drawn at, so the
// pop passes through a handful of sizes rather than a new one every frame.
constexpr float WORD_SCALE_STEP = 0.05f;

// The tint's shape over the view (-1 to 1 each way, up positive): a faint wash out to an
// oval a little below the middle, deepening to full strength past the corners, most at the top.
ScreenOverlay::Vignette Tint(float alpha) {
    ScreenOverlay::Vignette tint;
    tint.color = ComboFire::TINT_COLOR;
    tint.color.a = alpha;
    tint.floor = 0.06f;
    tint.inner = 0.4f;
    tint.outer = 1.3f;
    tint.scale = {1.0f, 0.85f};
    tint.offset = {0.0f, 0.12f};
    return tint;
}

float Flicker(float t) { return 0.75f + 0.15f * std::sin(t * 19.0f) + 0.1f * std::sin(t * 31.0f + 0.7f); }

// Runs from 0 to 1 but overshoots on the way, peaking at about 1.15 near p = 0.54.
float EaseOutBack(float p) {
    constexpr float c1 = 2.2f, c3 = c1 + 1.0f;
    const float q = p - 1.0f;
    return 1.0f + c3 * q * q * q + c1 * q * q;
}

// Scales the resting alpha rather than replacing it, so a half-transparent shadow keeps its
// proportion to the face.
void SetAlpha(const Ref<Graphic>& graphic, Color color, float alpha) {
    if (Graphic* g = graphic.Get()) {
        color.a *= alpha;
        g->SetColor(color);
    }
}

}  // namespace

// comboTimer is a fraction of comboActiveTime: with a level of 0.3, a timer at 0.2 and 5 s of
// active time, the warning is 0.5 s old.
float ComboFire::WarningSec(const PlayerController& ball) {
    return (PlayerController::COMBO_WARNING_LEVEL - ball.comboTimer) * ball.comboActiveTime;
}

bool ComboFire::FlashOn(const PlayerController& ball) {
    if (!ball.isComboReached || ball.comboTimer > PlayerController::COMBO_WARNING_LEVEL) return false;
    // Lit for the first half of each flash: at 8 Hz that is 0.0625 s on, then 0.0625 s off.
    return std::fmod(WarningSec(ball) * FLASH_HZ, 1.0f) < 0.5f;
}

float ComboFire::WordScale(float sec) {
    if (sec >= WORD_POP_SEC) return 1.0f;
    // Starts at 0.3 and peaks near 1.108, which the rounding turns into 1.1.
    const float s = 0.3f + 0.7f * EaseOutBack(std::max(sec, 0.0f) / WORD_POP_SEC);
    return std::round(s / WORD_SCALE_STEP) * WORD_SCALE_STEP;
}

void ComboFire::Start() {
    if (RectTransform* w = word.Get()) wordRestY = w->anchoredPosition().y;
    if (Graphic* g = wordFace.Get()) wordFaceColor = g->color();
    if (Graphic* g = wordShadow.Get()) wordShadowColor = g->color();
    if (Graphic* g = wordGlow.Get()) wordGlowColor = g->color();
    if (!camera) camera = Camera::main();
    // Must come last: it writes alpha 0 into the word's graphics, whose resting colours are read
    // above, and it needs the camera to clear the tint.
    Douse(true);
}

void ComboFire::LateUpdate() {
    const PlayerController* ball = playerController.Get();
    const bool playing = ball && ball->isEnabled;
    const bool fire = playing && ball->isComboReached;
    if (fire && !burning) Ignite();
    // A combo that merely runs out fades; a ball that has stopped playing cuts everything off.
    if (!fire && burning) Douse(!playing);
    // Death or a win while the word or the tint still fade: gone at once.
    if (!playing && (tintLevel > 0.0f || wordSec >= 0.0f)) Douse(true);

    const float deltaSec = Time::deltaTime();
    // From here on `burning` equals `fire`, which implies a ball, so the pointer needs no check.
    if (burning) {
        fireSec += deltaSec;
        warned = ball->comboTimer <= PlayerController::COMBO_WARNING_LEVEL;
        if (warned && projectData) {
            // The first tick is due as the warning begins and one more with each flash: 0.3 s in,
            // floor(2.4) + 1 = 3. Setting `ticks` to `due` makes a long frame that spans several
            // flashes sound once, not in a burst.
            const int due = static_cast<int>(std::floor(WarningSec(*ball) * FLASH_HZ)) + 1;
            if (ticks < due) {
                ticks = due;
                PlayClip(projectData->fireWarningAudioClip);
            }
        }
    }
    AnimateTint(deltaSec);
    AnimateWord(deltaSec);
    AnimateAura();
}

// Leaves tintLevel alone, so a fire that starts while the last tint is fading rises from that
// level without a jump.
void ComboFire::Ignite() {
    burning = true;
    warned = false;
    fireSec = 0.0f;
    ticks = 0;
    wordSec = 0.0f;
    ++pops;
    if (ParticleSystem* glow = auraGlow.Get()) glow->Play();
    if (ParticleSystem* flames = auraFlames.Get()) flames->Play();
    if (ParticleSystem* heart = auraCore.Get()) heart->Play();
    if (projectData) PlayClip(projectData->fireStartAudioClip);
    if (CameraShake* shake = CameraShake::instance) shake->AddTrauma(IGNITE_SHAKE);
    if (ScreenFlash* flash = ScreenFlash::instance) flash->Flash(IGNITE_FLASH, IGNITE_FLASH_SEC);
}

// Without `atOnce` only the emission ends: live particles finish, AnimateTint lowers the tint over
// the next frames and the word plays out its time.
void ComboFire::Douse(bool atOnce) {
    burning = false;
    warned = false;
    const auto behavior = atOnce ? ParticleSystem::StopBehavior::StopEmittingAndClear
                                 : ParticleSystem::StopBehavior::StopEmitting;
    if (ParticleSystem* glow = auraGlow.Get()) glow->Stop(true, behavior);
    if (ParticleSystem* flames = auraFlames.Get()) flames->Stop(true, behavior);
    if (ParticleSystem* heart = auraCore.Get()) heart->Stop(true, behavior);
    if (!atOnce) return;
    tintLevel = 0.0f;
    if (Camera* c = camera.Get()) c->SetVignette(Tint(0.0f));
    HideWord();
}

void ComboFire::HideWord() {
    // Hidden by its alpha, not switched off: a localized text switched on looks its string up anew.
    wordSec = -1.0f;
    SetAlpha(wordFace, wordFaceColor, 0.0f);
    SetAlpha(wordShadow, wordShadowColor, 0.0f);
    SetAlpha(wordGlow, wordGlowColor, 0.0f);
}

void ComboFire::AnimateTint(float deltaSec) {
    Camera* c = camera.Get();
    if (!c) return;
    const float before = tintLevel;
    tintLevel = burning ? std::min(1.0f, tintLevel + deltaSec / TINT_IN_SEC)
                        : std::max(0.0f, tintLevel - deltaSec / TINT_OUT_SEC);
    if (tintLevel <= 0.0f) {
        // Clear, the world draws without the overlay's work.
        if (before > 0.0f) c->SetVignette(Tint(0.0f));
        return;
    }
    const PlayerController* ball = playerController.Get();
    // The lit flash, 1.15, outshines the flicker's peak of 1. After the fire fireSec stands still,
    // so the tint fades evenly.
    const float glow = ball && FlashOn(*ball) ? 1.15f : Flicker(fireSec);
    c->SetVignette(Tint(std::min(1.0f, TINT_COLOR.a * tintLevel * glow)));
}

void ComboFire::AnimateWord(float deltaSec) {
    RectTransform* w = word.Get();
    if (!w || wordSec < 0.0f) return;
    wordSec += deltaSec;
    const float fadeFrom = WORD_POP_SEC + WORD_HOLD_SEC;
    // The word lasts 0.28 + 0.6 + 0.35 = 1.23 s in all.
    if (wordSec >= fadeFrom + WORD_FADE_SEC) return HideWord();
    const float fade = std::clamp((wordSec - fadeFrom) / WORD_FADE_SEC, 0.0f, 1.0f);
    const float scale = WordScale(wordSec);
    w->transform()->SetLocalScale(glm::vec3(scale, scale, 1.0f));
    // Squaring the fade makes the drift start slowly: halfway through the fade the word has risen
    // 15 of its 60 units.
    w->SetAnchoredPosition({w->anchoredPosition().x, wordRestY + WORD_RISE * fade * fade});
    // The first factor brings the word in over 0.06 s, which softens its appearance at small
    // scale.
    const float alpha = std::min(1.0f, wordSec / 0.06f) * (1.0f - fade);
    SetAlpha(wordFace, wordFaceColor, alpha);
    SetAlpha(wordShadow, wordShadowColor, alpha);
    SetAlpha(wordGlow, wordGlowColor, alpha);
}

void ComboFire::AnimateAura() {
    Material* material = auraGlowMaterial.get();
    if (!material || !burning) return;
    const PlayerController* ball = playerController.Get();
    if (ball && warned) {
        // Uses the same FlashOn as the tint, so both light up in the same frames; between flashes
        // the aura drops to alpha 0.45.
        material->SetColor(FlashOn(*ball) ? AURA_FLASH : Color(AURA_COLOR.r, AURA_COLOR.g, AURA_COLOR.b, 0.45f));
        return;
    }
    Color color = AURA_COLOR;
    color.a = Flicker(fireSec * 1.3f);
    material->SetColor(color);
}

void ComboFire::PlayClip(const std::shared_ptr<AudioClip>& clip) const {
    AudioController::PlayEffect(clip);
}

}  // namespace game
