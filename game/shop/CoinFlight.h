#pragma once

#include <glm/vec2.hpp>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class CoinCounterPulse;

// Coin flights of the wallet and the shop: a clone of a coin template, made a child of a
// start object, flies to a target object and is destroyed a fixed time after it was made.
class CoinFlight {
public:
    // The world position of a UI object in x and y: its rectangle's centre in screen pixels
    // (origin bottom left). Objects outside any canvas give their Transform's position.
    static glm::vec2 WorldPointOf(const engine::GameObject* object);

    // How a shower of coins looks; the flight itself is the same.
    struct Burst {
        // Each coin starts at a random point within this many canvas units of the start's
        // centre, so that a shower bursts from it rather than leaving in single file.
        float spread = 0.0f;
        // Drawn under this object (the top of the UI) rather than under the start, when the
        // start is on screen.
        engine::Transform* layer = nullptr;
        // Told once when the coin arrives; the coin then hides until it is destroyed.
        CoinCounterPulse* landing = nullptr;
    };

    // One flight: `coinTemplate` is a scene object made from a registered template; the clone
    // keeps the template's local placement under `start`, becomes active, and moves with the
    // linear ease to the world x and y of `target` (its z unchanged) over a duration drawn
    // uniformly from minSec..maxSec (both included); it is destroyed `lifeSec` after its creation.
    // Returns the clone, or null (with a warning) when an object is missing.
    static engine::GameObject* Launch(const engine::GameObject* coinTemplate, engine::GameObject* start,
                                      const engine::GameObject* target, float minSec, float maxSec, float lifeSec);
    static engine::GameObject* Launch(const engine::GameObject* coinTemplate, engine::GameObject* start,
                                      const engine::GameObject* target, float minSec, float maxSec, float lifeSec,
                                      const Burst& burst);
};

}  // namespace game
