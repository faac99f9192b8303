#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace flags {

struct Rgb {
    float r, g, b;
};

// Colour from 0xRRGGBB.
Rgb Hex(std::uint32_t rgb);

// A point in flag units: x from 0 (hoist) to 1.5, y from 0 (top) to 1 (bottom).
struct Point {
    double x, y;
};

// Draws a flag given as "colour at a point" into RGBA pixels, 4 x 4 samples per pixel so
// edges, stars and crescents come out smooth.
class FlagCanvas {
public:
    static constexpr double WIDTH_UNITS = 1.5;

    FlagCanvas(int width, int height);

    void Paint(const std::function<Rgb(Point)>& flag);
    // PNG with a one-pixel darker frame so white flags stand out on white panels.
    bool SavePng(const std::string& path) const;

private:
    int width;
    int height;
    std::vector<std::uint8_t> rgba;
};

}  // namespace flags
