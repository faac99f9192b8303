#include "Flags.h"

#include <cmath>
#include <numbers>

namespace flags {

namespace {

constexpr double W = FlagCanvas::WIDTH_UNITS;
constexpr double H = 1.0;
constexpr double PI = std::numbers::pi;

bool InCircle(Point p, Point c, double r) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) <= r * r; }

// Inside a polygon given in order (even-odd rule).
bool InPolygon(Point p, const std::vector<Point>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// A five-pointed star of outer radius r whose first point looks along `angle` (radians, 0 = right, y down).
std::vector<Point> Star(Point c, double r, double angle) {
    std::vector<Point> points;
    const double inner = r * 0.381966;
    for (int i = 0; i < 10; ++i) {
        const double a = angle + i * PI / 5.0;
        const double radius = i % 2 == 0 ? r : inner;
        points.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
    }
    return points;
}

// An equilateral triangle's outline: centre c, circumradius r, pointing up or down, stroke width w.
bool InTriangleOutline(Point p, Point c, double r, bool up, double w) {
    auto triangle = [&](double radius) {
        std::vector<Point> t;
        for (int i = 0; i < 3; ++i) {
            const double a = (up ? -PI / 2 : PI / 2) + i * 2.0 * PI / 3.0;
            t.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
        }
        return t;
    };
    // The inner triangle's edges lie w inside the outer one's (inradius = circumradius / 2).
    return InPolygon(p, triangle(r)) && !InPolygon(p, triangle(r - 2.0 * w));
}

Rgb Stripes3(double t, Rgb a, Rgb b, Rgb c) { return t < 1.0 / 3.0 ? a : (t < 2.0 / 3.0 ? b : c); }

Rgb UnitedKingdom(Point p) {
    const Rgb blue = Hex(0x012169), white = Hex(0xFFFFFF), red = Hex(0xC8102E);
    const Point c{W / 2, H / 2};
    if (std::abs(p.x - c.x) < H / 10 || std::abs(p.y - c.y) < H / 10) return red;
    if (std::abs(p.x - c.x) < H / 6 || std::abs(p.y - c.y) < H / 6) return white;
    // Signed distances to the two diagonals, positive below them.
    const double norm = std::sqrt(1.0 + (H / W) * (H / W));
    const double main = (p.y - p.x * H / W) / norm;
    const double anti = (p.y - (H - p.x * H / W)) / norm;
    // The red diagonals are counterchanged: each sits off the white one's centre line, turning
    // the same way round the flag (below in the upper hoist, above in the upper fly).
    const double band = H / 15;
    const bool left = p.x < c.x, top = p.y < c.y;
    const double d = (left == top) ? main : anti;
    const bool redSideBelow = left;
    if (redSideBelow ? (d > 0 && d < band) : (d < 0 && d > -band)) return red;
    if (std::abs(main) < H / 10 || std::abs(anti) < H / 10) return white;
    return blue;
}

Rgb Brazil(Point p) {
    const Rgb green = Hex(0x009C3B), yellow = Hex(0xFFDF00), blue = Hex(0x002776), white = Hex(0xFFFFFF);
    const Point c{W / 2, H / 2};
    if (InCircle(p, c, 0.25)) {
        // The white band: a slice of a large circle below the globe's centre.
        const Point arc{c.x - 0.08, c.y + 0.78};
        const double d = std::hypot(p.x - arc.x, p.y - arc.y);
        if (d > 0.80 && d < 0.85) return white;
        static const Point stars[] = {{0.70, 0.58}, {0.78, 0.62}, {0.66, 0.64}, {0.74, 0.68}, {0.83, 0.56},
                                      {0.86, 0.64}, {0.79, 0.70}, {0.69, 0.70}, {0.62, 0.58}};
        for (const Point& s : stars)
            if (InCircle(p, s, 0.012)) return white;
        return blue;
    }
    if (InPolygon(p, {{0.1, c.y}, {c.x, 0.1}, {W - 0.1, c.y}, {c.x, H - 0.1}})) return yellow;
    return green;
}

Rgb Turkey(Point p) {
    const Rgb red = Hex(0xE30A17), white = Hex(0xFFFFFF);
    const Point outer{0.5 * H, H / 2};
    const Point inner{0.5625 * H, H / 2};
    if (InCircle(p, outer, 0.25) && !InCircle(p, inner, 0.2)) return white;
    if (InPolygon(p, Star({0.89 * H, H / 2}, 0.125, PI))) return white;
    return red;
}

Rgb Norway(Point p) {
    const Rgb red = Hex(0xBA0C2F), white = Hex(0xFFFFFF), blue = Hex(0x00205B);
    // 22 x 16 proportions stretched onto our 3:2 canvas.
    const double u = H / 16.0;
    const double crossX = 8.0 * u * (W / (22.0 * u));  // centre of the upright, 8 of 22 from the hoist
    const double crossY = 8.0 * u;
    const double dx = std::abs(p.x - crossX) / (W / (22.0 * u));
    const double dy = std::abs(p.y - crossY);
    if (dx < u || dy < u) return blue;
    if (dx < 2 * u || dy < 2 * u) return white;
    return red;
}

Rgb China(Point p) {
    const Rgb red = Hex(0xEE1C25), yellow = Hex(0xFFFF00);
    // A 30 x 20 grid: the large star at (5, 5), four small ones facing it.
    const double g = H / 20.0;
    const Point big{5 * g, 5 * g};
    if (InPolygon(p, Star(big, 3 * g, -PI / 2))) return yellow;
    static const Point small[] = {{10, 2}, {12, 4}, {12, 7}, {10, 9}};
    for (const Point& s : small) {
        const Point centre{s.x * g, s.y * g};
        const double toBig = std::atan2(big.y - centre.y, big.x - centre.x);
        if (InPolygon(p, Star(centre, g, toBig))) return yellow;
    }
    return red;
}

Rgb UnitedArabEmirates(Point p) {
    if (p.x < W / 4) return Hex(0xFF0000);
    return Stripes3(p.y / H, Hex(0x00732F), Hex(0xFFFFFF), Hex(0x000000));
}

Rgb Iran(Point p) {
    const Rgb green = Hex(0x239F40), white = Hex(0xFFFFFF), red = Hex(0xDA0000);
    const Point c{W / 2, H / 2};
    // The emblem, simplified: two crescents back to back around an upright blade.
    const bool blade = std::abs(p.x - c.x) < 0.012 && std::abs(p.y - c.y) < 0.13;
    const bool left =
        InCircle(p, {c.x - 0.01, c.y}, 0.12) && !InCircle(p, {c.x + 0.03, c.y - 0.01}, 0.105) && p.x < c.x;
    const bool right =
        InCircle(p, {c.x + 0.01, c.y}, 0.12) && !InCircle(p, {c.x - 0.03, c.y - 0.01}, 0.105) && p.x > c.x;
    if (blade || left || right) return red;
    const double t = p.y / H;
    // The repeated inscription at the stripes' edges reads as a dashed border at this size.
    const bool dash = std::fmod(p.x, 0.06) < 0.035;
    if (dash && ((t > 1.0 / 3.0 - 0.035 && t < 1.0 / 3.0) || (t > 2.0 / 3.0 && t < 2.0 / 3.0 + 0.035)))
        return t < 0.5 ? green : red;
    return Stripes3(t, green, white, red);
}

Rgb Israel(Point p) {
    const Rgb white = Hex(0xFFFFFF), blue = Hex(0x0038B8);
    // 160 high: stripes 25 thick, 15 from the edges; the star 55 across.
    const double t = p.y / H;
    if ((t > 15.0 / 160 && t < 40.0 / 160) || (t > 120.0 / 160 && t < 145.0 / 160)) return blue;
    const Point c{W / 2, H / 2};
    const double r = 0.19;
    const double w = 0.03;
    if (InTriangleOutline(p, c, r, true, w) || InTriangleOutline(p, c, r, false, w)) return blue;
    return white;
}

Rgb Pakistan(Point p) {
    const Rgb green = Hex(0x01411C), white = Hex(0xFFFFFF);
    if (p.x < W / 4) return white;
    const Point c{W * 0.625, H / 2};
    // The crescent opens towards the upper right, where the star sits.
    if (InCircle(p, c, 0.30) && !InCircle(p, {c.x + 0.085, c.y - 0.07}, 0.26)) return white;
    if (InPolygon(p, Star({c.x + 0.14, c.y - 0.12}, 0.085, -PI / 4 + PI))) return white;
    return green;
}

Rgb Japan(Point p) { return InCircle(p, {W / 2, H / 2}, 0.3) ? Hex(0xBC002D) : Hex(0xFFFFFF); }

Rgb SouthKorea(Point p) {
    const Rgb white = Hex(0xFFFFFF), red = Hex(0xCD2E3A), blue = Hex(0x0047A0), black = Hex(0x000000);
    const Point c{W / 2, H / 2};
    const double r = 0.25;
    if (InCircle(p, c, r)) {
        // The taegeuk: red above, blue below, the halves curling into each other.
        if (InCircle(p, {c.x - r / 2, c.y}, r / 2)) return red;
        if (InCircle(p, {c.x + r / 2, c.y}, r / 2)) return blue;
        return p.y < c.y ? red : blue;
    }
    // The four trigrams, simplified to three bars each, on the diagonals.
    const double angles[] = {-PI / 4 - PI / 2, -PI / 4, PI / 4, PI / 4 + PI / 2};
    for (double a : angles) {
        const double dx = p.x - c.x, dy = p.y - c.y;
        const double along = dx * std::cos(a) + dy * std::sin(a);
        const double across = -dx * std::sin(a) + dy * std::cos(a);
        if (along > 0.36 && along < 0.48 && std::abs(across) < 0.12 && std::fmod(along - 0.36, 0.045) < 0.028)
            return black;
    }
    return white;
}

Rgb India(Point p) {
    const Point c{W / 2, H / 2};
    const double d = std::hypot(p.x - c.x, p.y - c.y);
    if ((d > 0.12 && d < 0.145) || d < 0.03) return Hex(0x06038D);
    // 24 spokes.
    const double angle = std::atan2(p.y - c.y, p.x - c.x);
    if (d < 0.13 && std::abs(std::remainder(angle, PI / 12)) * d < 0.006) return Hex(0x06038D);
    return Stripes3(p.y / H, Hex(0xFF9933), Hex(0xFFFFFF), Hex(0x138808));
}

Rgb Thailand(Point p) {
    const double t = p.y / H * 6.0;
    if (t < 1.0 || t >= 5.0) return Hex(0xA51931);
    if (t < 2.0 || t >= 4.0) return Hex(0xF4F5F8);
    return Hex(0x2D2A4A);
}

Rgb Vietnam(Point p) {
    if (InPolygon(p, Star({W / 2, H / 2}, 0.3, -PI / 2))) return Hex(0xFFFF00);
    return Hex(0xDA251D);
}

Rgb Sweden(Point p) {
    const Rgb blue = Hex(0x006AA7), yellow = Hex(0xFECC02);
    // 16 x 10 proportions stretched onto our 3:2 canvas; the upright 5 of 16 from the hoist.
    const double crossX = W * 6.0 / 16.0;
    if (std::abs(p.x - crossX) < W / 16.0 || std::abs(p.y - H / 2) < H / 10.0) return yellow;
    return blue;
}

}  // namespace

std::vector<Flag> AllFlags() {
    return {
        {"en", "the United Kingdom", UnitedKingdom},
        {"fr", "France", [](Point p) { return Stripes3(p.x / W, Hex(0x0055A4), Hex(0xFFFFFF), Hex(0xEF4135)); }},
        {"de", "Germany", [](Point p) { return Stripes3(p.y / H, Hex(0x000000), Hex(0xDD0000), Hex(0xFFCE00)); }},
        {"es", "Spain", [](Point p) { return (p.y < H / 4 || p.y > 3 * H / 4) ? Hex(0xAA151B) : Hex(0xF1BF00); }},
        {"pt-br", "Brazil", Brazil},
        {"it", "Italy", [](Point p) { return Stripes3(p.x / W, Hex(0x009246), Hex(0xFFFFFF), Hex(0xCE2B37)); }},
        {"ru", "Russia", [](Point p) { return Stripes3(p.y / H, Hex(0xFFFFFF), Hex(0x0039A6), Hex(0xD52B1E)); }},
        {"tr", "Turkey", Turkey},
        {"nb-no", "Norway", Norway},
        {"zh-cn", "China", China},
        {"ar", "the United Arab Emirates", UnitedArabEmirates},
        {"fa", "Iran", Iran},
        {"he", "Israel", Israel},
        {"ur", "Pakistan", Pakistan},
        {"ja", "Japan", Japan},
        {"ko", "South Korea", SouthKorea},
        {"hi", "India", India},
        {"th", "Thailand", Thailand},
        {"vi", "Vietnam", Vietnam},
        {"id", "Indonesia", [](Point p) { return p.y < H / 2 ? Hex(0xCE1126) : Hex(0xFFFFFF); }},
        {"pl", "Poland", [](Point p) { return p.y < H / 2 ? Hex(0xFFFFFF) : Hex(0xDC143C); }},
        {"uk", "Ukraine", [](Point p) { return p.y < H / 2 ? Hex(0x0057B7) : Hex(0xFFD700); }},
        {"nl", "the Netherlands",
         [](Point p) { return Stripes3(p.y / H, Hex(0xAE1C28), Hex(0xFFFFFF), Hex(0x21468B)); }},
        {"sv", "Sweden", Sweden},
    };
}

}  // namespace flags
