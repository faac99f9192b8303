#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class Transform;
}  // namespace engine

namespace game {

// A coin counter's answer to each coin that lands on it: its coin icon pops and a short tick
// sounds (when sound is on; ticks closer together than TICK_GAP_SEC are one tick, so a
// shower of coins rattles rather than drowns the other sounds). On real time.
class CoinCounterPulse : public engine::Behaviour {
public:
    static constexpr float PULSE_SEC = 0.16f;
    static constexpr float PULSE_GROWTH = 0.28f;  // the icon at its largest, over its size
    static constexpr float TICK_GAP_SEC = 0.05f;

    // While it pops: the icon's scale from real time.
    void Update() override;

    // A coin has landed.
    void Land();
    // Coins landed so far, and ticks played.
    int landed() const { return landings; }
    int ticks() const { return tickCount; }

    engine::Ref<engine::Transform> icon;
    std::shared_ptr<engine::AudioClip> tick;

private:
    void ShowScale(float scale);

    double poppedAt = 0.0;
    double tickedAt = -1.0;
    bool popping = false;
    int landings = 0;
    int tickCount = 0;
};

}  // namespace game
