#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icons {

// A square cut from a screenshot, drawn at any icon size: each icon pixel is the mean of the
// screenshot pixels under it, inside a rounded square whose edge is smoothed over 4 x 4
// samples per pixel and transparent beyond.
class IconSheet {
public:
    // The square's centre and side as fractions of the screenshot's width (side, x) and height (y).
    struct Cut {
        double centreX, centreY, side;
    };

    bool Load(const std::string& pngPath);
    int width() const { return width_; }
    int height() const { return height_; }

    std::vector<std::uint8_t> Draw(const Cut& cut, int size) const;
    static bool SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int size);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace icons
