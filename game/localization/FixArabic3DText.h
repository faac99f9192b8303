#pragma once

#include "engine/core/Behaviour.h"

namespace game {

// Shapes the text on its own object once, at start, whatever the locale: for world-space
// labels written in Arabic in the scene itself.
class FixArabic3DText : public engine::Behaviour {
public:
    void Start() override;

    bool showTashkeel = true;
    bool useHinduNumbers = true;
};

}  // namespace game
