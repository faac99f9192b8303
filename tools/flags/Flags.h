#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FlagCanvas.h"

namespace flags {

// A flag for a locale code of the game, drawn from simple shapes.
struct Flag {
    std::string code;
    std::string what;  // whose flag stands for the language
    std::function<Rgb(Point)> colourAt;
};

std::vector<Flag> AllFlags();

}  // namespace flags
