#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

namespace game {

// A full-screen colour laid over the world that fades out: Flash shows a colour at its alpha
// and eases it to clear over the given time. A weaker flash does not cut a stronger one short.
// Lives on a full-screen image (one that takes no touches) under the HUD; clear, it draws nothing.
class ScreenFlash : public engine::Behaviour {
public:
    // The flash of the scene, for whatever wants to light the screen.
    static ScreenFlash* instance;

    ScreenFlash() = default;
    ScreenFlash(const ScreenFlash&) = delete;
    ScreenFlash& operator=(const ScreenFlash&) = delete;

    // On creation: becomes the instance, finds the image on its object and clears it.
    void Awake() override;
    // Every frame: the fade advances by the frame's time.
    void Update() override;
    // Clears the instance if it is this one.
    void OnDestroy() override;

    // Shows `color` (its alpha is the flash's strength) fading to clear over `durationSec`,
    // unless a stronger flash is showing now.
    void Flash(const engine::Color& color, float durationSec);
    // Clears the screen at once.
    void Stop();
    void Advance(float deltaSec);

    // The alpha the image shows now.
    float alpha() const;
    bool flashing() const { return remainingSec > 0.0f; }

    engine::Ref<engine::Image> image;

private:
    void Apply();

    engine::Color flashColor = engine::Color::Clear();
    float durationSec = 0.0f;
    float remainingSec = 0.0f;
};

}  // namespace game
