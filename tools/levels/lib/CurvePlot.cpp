/*
 * Draws measurements per level into an RGB buffer in memory and can write that buffer as a PNG.
 * Render stacks three bands that share one horizontal mapping, xOf, so a level stands at the same
 * x in each of them. The two line charts go through Chart, which fits its vertical scale to the
 * data, while the bars keep a fixed scale. Shapes and text end up in Canvas::Set, where later
 * pixels replace earlier ones, so each band draws its grid first and its axes last.
 */
#include "tools/levels/lib/CurvePlot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>

#include <stb/stb_image_write.h>

namespace levelkit {

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

constexpr Rgb BACKGROUND{250, 250, 252};
constexpr Rgb AXIS{60, 64, 80};
constexpr Rgb GRID{222, 224, 232};
constexpr Rgb CURVE{238, 96, 64};
constexpr Rgb TARGET{140, 144, 160};
constexpr Rgb COMBO{200, 30, 90};
constexpr Rgb BARS{40, 170, 160};
constexpr Rgb PLAY{70, 110, 220};

// 3 x 5 glyphs, one row per entry, bit 2 the left column.
const std::map<char, std::array<int, 5>>& Glyphs() {
    // Built once, on first use. 'L' is {4, 4, 4, 4, 7}: four rows with only the left column set,
    // then a full bottom row.
    static const std::map<char, std::array<int, 5>> glyphs = {
        {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
        {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 2, 2}},
        {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}},
        {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}}, {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}},
        {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}}, {'I', {7, 2, 2, 2, 7}}, {'K', {5, 5, 6, 5, 5}},
        {'L', {4, 4, 4, 4, 7}}, {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}},
        {'P', {7, 5, 7, 4, 4}}, {'R', {6, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
        {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'Y', {5, 5, 2, 2, 2}},
        {'-', {0, 0, 7, 0, 0}}, {'.', {0, 0, 0, 0, 2}}, {'(', {1, 2, 2, 2, 1}}, {')', {4, 2, 2, 2, 4}},
        {',', {0, 0, 0, 2, 4}},
    };
    return glyphs;
}

class Canvas {
public:
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w * h * 3)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, BACKGROUND);
    }

    // Points outside the picture are dropped here, so the shapes built on Set need no clipping of
    // their own.
    void Set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        const size_t i = static_cast<size_t>((y * width + x) * 3);
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
    }
    // Both corners are included and may come in either order, so equal corners paint one pixel.
    void Rect(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
            for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) Set(x, y, c);
    }
    void Line(int x0, int y0, int x1, int y1, Rgb c, int thickness = 1, int dash = 0) {
        // Stepping along the longer axis moves at most one pixel at a time, which leaves no gaps.
        // A line of zero length has 0 steps and paints its single point.
        const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        for (int i = 0; i <= steps; ++i) {
            // Dashes are counted in steps from the start of the line: with dash 6, steps 0 to 5
            // are drawn and 6 to 11 left out.
            if (dash > 0 && (i / dash) % 2 == 1) continue;
            const double t = steps ? static_cast<double>(i) / steps : 0.0;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // An even thickness leans up and left: 2 covers x - 1 and x.
            Rect(x - thickness / 2, y - thickness / 2, x + (thickness - 1) / 2, y + (thickness - 1) / 2, c);
        }
    }
    // Text with its top-left corner at (x, y), each glyph cell `scale` pixels.
    void Text(int x, int y, const std::string& text, Rgb c, int scale = 2) {
        for (char ch : text) {
            const auto it = Glyphs().find(ch);
            if (it != Glyphs().end())
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (it->second[static_cast<size_t>(row)] & (4 >> col))
                            Rect(x + col * scale, y + row * scale, x + col * scale + scale - 1,
                                 y + row * scale + scale - 1, c);
            // Three columns and one blank. Characters without a glyph advance too, which is how
            // spaces work; lower-case letters would also come out blank.
            x += 4 * scale;
        }
    }
    static int TextWidth(const std::string& text, int scale = 2) {
        // The blank after the last character is not counted: "250" at scale 2 is 3 * 8 - 2 = 22
        // pixels wide.
        return static_cast<int>(text.size()) * 4 * scale - scale;
    }

    int width, height;
    std::vector<std::uint8_t> pixels;
};

std::string Number(double v) {
    char text[32];
    // The tolerance absorbs the drift of repeatedly added tick steps, so whole values print
    // without a decimal.
    if (std::fabs(v - std::round(v)) < 1e-9)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(std::lround(v)));
    else
        std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// A tick step of 1, 2 or 5 times a power of ten giving about `ticks` ticks up to `top`.
double NiceStep(double top, int ticks) {
    // The lower bound keeps the logarithm finite when top is 0. For top 7.3 and 4 ticks, raw is
    // 1.825 and power 1, so the step becomes 2.
    const double raw = std::max(top, 1e-9) / ticks;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power) return m * power;
    return 10.0 * power;
}

// A line chart of one value per level with its target dashed, in the band [top, bottom].
void Chart(Canvas& canvas, const std::vector<CurvePoint>& points, int top, int bottom, double CurvePoint::*value,
           double CurvePoint::*target, Rgb colour, bool markCombo, const std::function<int(size_t)>& xOf, int left,
           int right) {
    // Starting at 1 keeps the scale above zero, so yOf can divide by it even with no points or
    // only zeros.
    double highest = 1.0;
    for (const auto& p : points) highest = std::max({highest, p.*value, p.*target});
    const double step = NiceStep(highest, 4);
    // Rounding up to a whole step puts a grid line on the top edge: 7.3 with step 2 becomes 8.
    highest = std::ceil(highest / step) * step;
    // Pixel rows grow downwards, so values are subtracted from the bottom. In the band 50 to 310
    // with highest 8, the value 6 lands on 310 - 195 = 115.
    auto yOf = [&](double v) { return bottom - static_cast<int>(std::lround((bottom - top) * v / highest)); };
    for (double v = 0; v <= highest + 1e-9; v += step) {
        canvas.Line(left, yOf(v), right, yOf(v), GRID);
        const std::string label = Number(v);
        canvas.Text(left - 10 - Canvas::TextWidth(label), yOf(v) - 5, label, AXIS);
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        // A target of 0 means none, so a dashed piece needs a target at both ends; otherwise the
        // line would plunge to the axis.
        if (points[i].*target > 0 && points[i + 1].*target > 0)
            canvas.Line(xOf(i), yOf(points[i].*target), xOf(i + 1), yOf(points[i + 1].*target), TARGET, 2, 6);
        canvas.Line(xOf(i), yOf(points[i].*value), xOf(i + 1), yOf(points[i + 1].*value), colour, 2);
    }
    // Markers come in a second pass so that no line segment covers them.
    for (size_t i = 0; i < points.size(); ++i) {
        const int x = xOf(i), y = yOf(points[i].*value);
        if (markCombo && points[i].combo)
            canvas.Rect(x - 4, y - 4, x + 4, y + 4, COMBO);
        else
            canvas.Rect(x - 2, y - 2, x + 2, y + 2, colour);
    }
    canvas.Line(left, top, left, bottom, AXIS, 2);
    canvas.Line(left, bottom, right, bottom, AXIS, 2);
}

}  // namespace

std::vector<std::uint8_t> CurvePlot::Render(const std::vector<CurvePoint>& points) {
    Canvas canvas(WIDTH, HEIGHT);
    const int left = 80, right = WIDTH - 30;
    const int barsTop = 620, barsBottom = 740;
    // At least 1, so an empty list does not divide by zero below. A single level sits in the
    // middle, at x 525.
    const size_t n = std::max<size_t>(points.size(), 1);
    const std::function<int(size_t)> xOf = [&](size_t i) {
        return left + static_cast<int>(std::lround((right - left) * (n > 1 ? static_cast<double>(i) / (n - 1) : 0.5)));
    };

    canvas.Text(left, 18, "DIFFICULTY PER LEVEL (TARGET DASHED, COMBO LEVELS MARKED)", AXIS);
    Chart(canvas, points, 50, 310, &CurvePoint::difficulty, &CurvePoint::target, CURVE, true, xOf, left, right);
    canvas.Text(left, 338, "SECONDS OF PLAY, FIRST PRESS TO WIN (TARGET DASHED)", AXIS);
    Chart(canvas, points, 370, 570, &CurvePoint::playSeconds, &CurvePoint::playTarget, PLAY, false, xOf, left, right);

    canvas.Text(left, barsTop - 26, "TIGHTEST PRESS WINDOW, MS (CUT AT 1000)", AXIS);
    const double barTop = 1000.0;
    auto barY = [&](double v) {
        // Longer windows are cut to a full bar: 1500 reaches row 620, while 250 reaches 740 - 30 =
        // 710.
        return barsBottom - static_cast<int>(std::lround((barsBottom - barsTop) * std::min(v, barTop) / barTop));
    };
    for (double v = 0; v <= barTop; v += 250) {
        canvas.Line(left, barY(v), right, barY(v), GRID);
        const std::string label = Number(v);
        canvas.Text(left - 10 - Canvas::TextWidth(label), barY(v) - 5, label, AXIS);
    }
    // Integer division: 100 levels give 890 / 100 = 8, then 4, then 3, so bars are 7 pixels wide
    // about 9 apart. The minimum of 1 keeps bars visible when levels are many.
    const int half = std::max(1, (right - left) / static_cast<int>(n) / 2 - 1);
    for (size_t i = 0; i < points.size(); ++i)
        canvas.Rect(xOf(i) - half, barY(points[i].windowMs), xOf(i) + half, barsBottom, BARS);
    canvas.Line(left, barsTop, left, barsBottom, AXIS, 2);
    canvas.Line(left, barsBottom, right, barsBottom, AXIS, 2);

    const size_t tick = n > 100 ? 20 : 10;
    for (size_t i = 0; i < points.size(); ++i) {
        // Level numbers are i + 1. Up to 100 levels the labels read 1, 10, 20 and so on; beyond
        // that 1, 20, 40.
        if ((i + 1) % tick != 0 && i != 0) continue;
        const std::string label = std::to_string(i + 1);
        canvas.Line(xOf(i), barsBottom, xOf(i), barsBottom + 6, AXIS, 2);
        canvas.Text(xOf(i) - Canvas::TextWidth(label) / 2, barsBottom + 12, label, AXIS);
    }
    canvas.Text((left + right) / 2 - Canvas::TextWidth("LEVEL") / 2, barsBottom + 36, "LEVEL", AXIS);
    return canvas.pixels;
}

bool CurvePlot::WritePng(const std::string& path, const std::vector<CurvePoint>& points) {
    const auto pixels = Render(points);
    // The last argument is the row length in bytes, since Render packs its rows without padding.
    return stbi_write_png(path.c_str(), WIDTH, HEIGHT, 3, pixels.data(), WIDTH * 3) != 0;
}

}  // namespace levelkit
