#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class Image;
class Transform;
}  // namespace engine

namespace game {

// A coin counter's answer to each coin that lands on it: its coin icon pops and a short tick
// sounds (when sound is on; ticks closer together than TICK_GAP_SEC are one tick, so a
// shower of coins rattles rather than drowns the other sounds). A `flash`, a bright copy of
// the icon drawn over whatever panel dims the counter, pops with it and fades. On real time.
class CoinCounterPulse : public engine::Behaviour {
public:
    static constexpr float PULSE_SEC = 0.16f;
    static constexpr float PULSE_GROWTH = 0.28f;  // the icon at its largest, over its size
    static constexpr float TICK_GAP_SEC = 0.05f;

    // While it pops: the icon's scale and the flash from real time.
    void Update() override;
    // The counter hidden mid-pop (another screen opened): the pop ends, the flash goes out.
    void OnDisable() override;

    // A coin has landed.
    void Land();
    // Coins landed so far, and ticks played.
    int landed() const { return landings; }
    int ticks() const { return tickCount; }

    engine::Ref<engine::Transform> icon;
    engine::Ref<engine::Image> flash;
    std::shared_ptr<engine::AudioClip> tick;

private:
    void Show(float scale, float flashAlpha);

    double poppedAt = 0.0;
    double tickedAt = -1.0;
    bool popping = false;
    int landings = 0;
    int tickCount = 0;
};

}  // namespace game
