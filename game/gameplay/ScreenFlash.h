#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

namespace game {

// A colour laid over the world that fades out: Flash shows a colour at its alpha and eases it
// to clear over the given time. A weaker flash does not cut a stronger one short. Lives on the
// camera and shows as its overlay's wash (over everything the camera draws, under the UI), which
// the world's shaders mix in: it costs no layer over the screen.
class ScreenFlash : public engine::Behaviour {
public:
    // The flash of the scene, for whatever wants to light the screen.
    static ScreenFlash* instance;

    ScreenFlash() = default;
    ScreenFlash(const ScreenFlash&) = delete;
    ScreenFlash& operator=(const ScreenFlash&) = delete;

    // On creation: becomes the instance, finds the camera on its object and clears its wash.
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

    // The alpha the wash shows now.
    float alpha() const;
    bool flashing() const { return remainingSec > 0.0f; }

    engine::Ref<engine::Camera> camera;

private:
    void Apply();

    engine::Color flashColor = engine::Color::Clear();
    float durationSec = 0.0f;
    float remainingSec = 0.0f;
};

}  // namespace game
