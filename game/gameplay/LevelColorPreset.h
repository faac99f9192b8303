#pragma once

#include "engine/core/Color.h"

namespace game {

// One colour scheme a level can be drawn with; every colour defaults to opaque white.
struct LevelColorPreset {
    engine::Color startColor = engine::Color::White();        // rings at the top
    engine::Color endColor = engine::Color::White();          // ring 0
    engine::Color cameraStartColor = engine::Color::White();  // camera background
    engine::Color cameraEndColor = engine::Color::White();    // stored only; nothing reads it
};

}  // namespace game
