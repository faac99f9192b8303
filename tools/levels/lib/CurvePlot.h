#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace levelkit {

struct CurvePoint {
    double difficulty = 0.0;
    double target = 0.0;  // 0 when there is no target
    double windowMs = 0.0;
    bool combo = false;
    double playSeconds = 0.0;
    double playTarget = 0.0;  // 0 when there is no target
};

// The difficulty curve as a picture: difficulty per level (target dashed, combo levels marked)
// at the top, the seconds of play per level (target dashed) in the middle, the tightest press
// window per level as bars below. Drawn pixel by pixel.
class CurvePlot {
public:
    static constexpr int WIDTH = 1000;
    static constexpr int HEIGHT = 800;

    // RGB pixels, WIDTH x HEIGHT.
    static std::vector<std::uint8_t> Render(const std::vector<CurvePoint>& points);
    static bool WritePng(const std::string& path, const std::vector<CurvePoint>& points);
};

}  // namespace levelkit
