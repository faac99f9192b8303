#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class Camera;
class Graphic;
class Material;
class ParticleSystem;
class RectTransform;
}  // namespace engine

namespace game {

class PlayerController;
class ProjectData;

// The fire state around the ball's reached combo, read from the ball controller every frame:
// when fire starts a sting, a jolt, a warm flash and a word that pops; while it lasts a
// flickering aura on the ball and a warm tint over the scene (the camera's vignette, which the
// world's shaders mix in); as it runs out the aura flashes
// and a tick sounds with each flash. When the combo ends it all dies down; when the ball stops
// playing (death, win) it is gone at once.
// It lives on the ball controller's object, which stays on through death and revive.
class ComboFire : public engine::Behaviour {
public:
    static constexpr float TINT_IN_SEC = 0.2f;
    static constexpr float TINT_OUT_SEC = 0.35f;
    static constexpr float WORD_POP_SEC = 0.28f;    // grows past its size and settles
    static constexpr float WORD_HOLD_SEC = 0.6f;
    static constexpr float WORD_FADE_SEC = 0.35f;  // drifts up as it fades
    static constexpr float WORD_RISE = 60.0f;       // canvas units
    // As it runs out the meter and the aura flash, and a tick sounds with each flash.
    static constexpr float FLASH_HZ = 8.0f;
    // Fire starts with a jolt of the camera and a warm flash of the screen.
    static constexpr float IGNITE_SHAKE = 0.45f;
    static constexpr engine::Color IGNITE_FLASH{1.0f, 0.62f, 0.2f, 0.5f};
    static constexpr float IGNITE_FLASH_SEC = 0.35f;
    static constexpr engine::Color AURA_COLOR{1.0f, 0.55f, 0.16f, 1.0f};
    static constexpr engine::Color AURA_FLASH{1.0f, 0.95f, 0.8f, 1.0f};
    // The tint: a light wash in the middle that deepens towards the edges and the foot.
    static constexpr engine::Color TINT_COLOR{1.0f, 0.5f, 0.12f, 0.5f};

    ComboFire() = default;
    ComboFire(const ComboFire&) = delete;
    ComboFire& operator=(const ComboFire&) = delete;

    // Takes the word's resting place (and the main camera, when none is set), and puts
    // everything out.
    void Start() override;
    // After the ball's frame and its smash steps have settled the combo.
    void LateUpdate() override;

    bool onFire() const { return burning; }
    bool warning() const { return warned; }
    bool wordShowing() const { return wordSec >= 0.0f; }
    // Times the word has popped since the scene was built.
    int wordPops() const { return pops; }
    // Seconds since the reached combo of `ball` fell to the warning level (negative before),
    // from its meter, so that everything that flashes flashes together.
    static float WarningSec(const PlayerController& ball);
    // Whether the warning's flash is lit now (false outside the warning).
    static bool FlashOn(const PlayerController& ball);
    // The word's scale during its pop, `sec` after fire started: grows past 1 and settles at 1.
    static float WordScale(float sec);

    engine::Ref<PlayerController> playerController;
    std::shared_ptr<ProjectData> projectData;
    engine::Ref<engine::ParticleSystem> auraGlow;    // the shell of light on the ball
    engine::Ref<engine::ParticleSystem> auraFlames;  // licks of flame rising off it
    engine::Ref<engine::ParticleSystem> auraCore;    // its white-hot heart
    std::shared_ptr<engine::Material> auraGlowMaterial;
    engine::Ref<engine::Camera> camera;              // whose vignette is the tint
    engine::Ref<engine::RectTransform> word;
    engine::Ref<engine::Graphic> wordFace;
    engine::Ref<engine::Graphic> wordShadow;
    engine::Ref<engine::Graphic> wordGlow;

private:
    void Ignite();
    void Douse(bool atOnce);
    void AnimateTint(float deltaSec);
    void AnimateWord(float deltaSec);
    void AnimateAura();
    void HideWord();
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip) const;

    bool burning = false;
    bool warned = false;
    int pops = 0;
    float fireSec = 0.0f;
    int ticks = 0;  // ticks sounded in this warning
    float tintLevel = 0.0f;
    float wordSec = -1.0f;  // below 0: the word is not showing
    float wordRestY = 0.0f;
    engine::Color wordFaceColor{};
    engine::Color wordShadowColor{};
    engine::Color wordGlowColor{};
};

}  // namespace game
