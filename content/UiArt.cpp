/*
 * Draws the UI's pictures from formulas. Small helpers give the signed distance from a point to a
 * shape, negative inside, and Union and Cut combine them into icons; IconDistance picks one, and
 * PaintShapes turns distances into pixels. Glow has no outline and computes its alpha directly.
 * The sprites are kept in function-local statics, so a picture is set up at the first request and
 * later calls share it. The pixels are filled in only when the texture is first used, so the
 * painting lambdas hold copies of the values they need.
 */
#include "content/UiArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content {

using namespace engine;
using glm::vec2;

namespace {

constexpr int ICON_PIXELS = 128;
constexpr float PI = 3.14159265f;

// Shapes are signed distances in icon units: the icon spans -1..1 on both axes, y up.
float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }

// `half` reaches to the outer edge, rounding included: the box is shrunk by `radius` and the
// distance then reduced by it, so a half of 0.5 with radius 0.1 still ends at 0.5. The radius must
// not exceed the smaller half, or the sides no longer reach their full extent.
float Box(vec2 p, vec2 c, vec2 half, float radius = 0.0f) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
    const vec2 pa = p - a, ba = b - a;
    // The nearest point on the line is kept between the two ends, which gives round caps of radius
    // r. The ends must differ, since equal ones would divide by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

// Takes the corners in either winding, because s flips the side tests to match. The corners must
// be distinct, since each edge's squared length is a divisor.
float Triangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    const vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const vec2 pq0 = v0 - e0 * std::clamp(glm::dot(v0, e0) / glm::dot(e0, e0), 0.0f, 1.0f);
    const vec2 pq1 = v1 - e1 * std::clamp(glm::dot(v1, e1) / glm::dot(e1, e1), 0.0f, 1.0f);
    const vec2 pq2 = v2 - e2 * std::clamp(glm::dot(v2, e2) / glm::dot(e2, e2), 0.0f, 1.0f);
    const float s = (e0.x * e2.y - e0.y * e2.x) > 0.0f ? 1.0f : -1.0f;
    // x gathers the smallest squared distance to an edge, y the smallest side test. y is positive
    // only when the point is on the inner side of all three edges, and the result is then
    // negative.
    const vec2 d = glm::min(glm::min(vec2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                     vec2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                            vec2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y > 0.0f ? 1.0f : -1.0f);
}

// An arc of a ring around c: radius r, half-thickness w, the part within `halfAngle` of `towardDeg`.
float Arc(vec2 p, vec2 c, float r, float w, float towardDeg, float halfAngleDeg) {
    const vec2 d = p - c;
    // The difference can leave the range -180 to 180, so it is wrapped back before the comparison:
    // a point at 170 degrees with `towardDeg` -45 gives 215, which becomes -145, outside a
    // half-angle of 135.
    float angle = std::atan2(d.y, d.x) * 180.0f / PI - towardDeg;
    while (angle > 180.0f) angle -= 360.0f;
    while (angle < -180.0f) angle += 360.0f;
    if (std::fabs(angle) <= halfAngleDeg) return std::fabs(glm::length(d) - r) - w;
    // Beyond the ends: the distance to the nearer end cap.
    const float a0 = (towardDeg - halfAngleDeg) * PI / 180.0f, a1 = (towardDeg + halfAngleDeg) * PI / 180.0f;
    const vec2 end0 = c + r * vec2(std::cos(a0), std::sin(a0)), end1 = c + r * vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - end0), glm::length(p - end1)) - w;
}

// A five-pointed star with one tip up at distance r. The inner corners lie at r times rf, so the
// icon's 0.72 and 0.45 put them at 0.324. Mirroring the point about the star's axes folds all ten
// edges onto one, and only that one is measured.
float Star(vec2 p, float r, float rf) {
    const vec2 k1(0.809016994f, -0.587785252f), k2(-k1.x, k1.y);
    p.x = std::fabs(p.x);
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::fabs(p.x);
    p.y -= r;
    const vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0.0f, 1.0f);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    return glm::length(p - ba * h) * ((p.y * ba.x - p.x * ba.y) > 0.0f ? 1.0f : -1.0f);
}

// Turns the point clockwise, so a shape measured at the result appears turned counterclockwise by
// `deg`: at 90 the tooth that Gear places above the centre shows up on its left.
vec2 Rotate(vec2 p, float deg) {
    const float a = deg * PI / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

// The smaller distance joins two shapes; the larger of a and minus b removes b from a. Neither
// makes the distance change faster than its inputs do, which the block test in PaintShapes relies
// on.
float Union(float a, float b) { return std::min(a, b); }
float Cut(float a, float b) { return std::max(a, -b); }

float Slash(vec2 p) { return Segment(p, {-0.62f, -0.62f}, {0.62f, 0.62f}, 0.08f); }
// A slash with a clear gap around it, so it reads over the icon.
float WithSlash(float icon, vec2 p) { return Union(Cut(icon, Slash(p) - 0.09f), Slash(p)); }

float Gear(vec2 p) {
    float d = Circle(p, {0.0f, 0.0f}, 0.55f);
    for (int i = 0; i < 8; ++i) d = Union(d, Box(Rotate(p, 45.0f * i), {0.0f, 0.66f}, {0.14f, 0.18f}, 0.04f));
    return Cut(d, Circle(p, {0.0f, 0.0f}, 0.24f));
}

float Speaker(vec2 p) {
    return Union(Box(p, {-0.45f, 0.0f}, {0.14f, 0.2f}, 0.03f),
                 Union(Triangle(p, {-0.38f, 0.2f}, {0.02f, 0.58f}, {0.02f, -0.58f}),
                       Triangle(p, {-0.38f, 0.2f}, {0.02f, -0.58f}, {-0.38f, -0.2f})));
}

float Note(vec2 p) {
    const float head = Circle(p, {-0.22f, -0.42f}, 0.22f);
    const float stem = Segment(p, {-0.02f, -0.42f}, {-0.02f, 0.58f}, 0.07f);
    const float flag = Segment(p, {-0.02f, 0.58f}, {0.4f, 0.3f}, 0.08f);
    return Union(head, Union(stem, flag));
}

float Phone(vec2 p) {
    const float body = Cut(Box(p, {0.0f, 0.0f}, {0.27f, 0.5f}, 0.08f), Box(p, {0.0f, 0.04f}, {0.17f, 0.36f}, 0.02f));
    float waves = 1e9f;
    for (float side : {-1.0f, 1.0f}) {
        waves = Union(waves, Segment(p, {side * 0.45f, -0.22f}, {side * 0.45f, 0.22f}, 0.05f));
        waves = Union(waves, Segment(p, {side * 0.62f, -0.12f}, {side * 0.62f, 0.12f}, 0.05f));
    }
    return Union(body, waves);
}

float Hand(vec2 p) {
    const float finger = Segment(p, {-0.1f, -0.05f}, {-0.1f, 0.6f}, 0.15f);
    const float fist = Box(p, {0.1f, -0.4f}, {0.36f, 0.3f}, 0.2f);
    const float knuckles = Union(Circle(p, {0.17f, -0.1f}, 0.13f), Circle(p, {0.37f, -0.15f}, 0.12f));
    const float thumb = Segment(p, {-0.18f, -0.5f}, {-0.44f, -0.2f}, 0.13f);
    const float cuff = Box(p, {0.1f, -0.86f}, {0.3f, 0.14f}, 0.04f);
    // Thin gaps between the finger and the folded fingers, and between the cuff and the hand.
    const float gaps = Union(Segment(p, {0.04f, -0.12f}, {0.04f, 0.1f}, 0.025f),
                             Segment(p, {-0.24f, -0.71f}, {0.44f, -0.71f}, 0.025f));
    return Cut(Union(Union(finger, fist), Union(Union(knuckles, thumb), cuff)), gaps);
}

// Distances are in icon units and must not change by more than one unit per unit moved, or
// PaintShapes could paint a block as settled although an edge crosses it. A value that matches no
// case gets a distance so large that nothing is painted.
float IconDistance(UiArt::Icon icon, vec2 p) {
    using Icon = UiArt::Icon;
    switch (icon) {
        case Icon::Pause:
            return Union(Box(p, {-0.26f, 0.0f}, {0.13f, 0.52f}, 0.06f), Box(p, {0.26f, 0.0f}, {0.13f, 0.52f}, 0.06f));
        case Icon::Play: return Triangle(p, {-0.36f, -0.55f}, {-0.36f, 0.55f}, {0.55f, 0.0f}) - 0.04f;
        case Icon::Settings: return Gear(p);
        case Icon::SoundOn: {
            float d = Speaker(p);
            d = Union(d, Arc(p, {0.0f, 0.0f}, 0.32f, 0.06f, 0.0f, 45.0f));
            return Union(d, Arc(p, {0.0f, 0.0f}, 0.56f, 0.06f, 0.0f, 45.0f));
        }
        case Icon::SoundOff:
            return Union(Speaker(p), Union(Segment(p, {0.22f, -0.22f}, {0.62f, 0.22f}, 0.07f),
                                           Segment(p, {0.22f, 0.22f}, {0.62f, -0.22f}, 0.07f)));
        case Icon::MusicOn: return Note(p);
        case Icon::MusicOff: return WithSlash(Note(p), p);
        case Icon::VibrationOn: return Phone(p);
        case Icon::VibrationOff: return WithSlash(Phone(p), p);
        case Icon::Shop: {
            const float bag = Box(p, {0.0f, -0.18f}, {0.5f, 0.44f}, 0.1f);
            // The upper half of a ring, centred on the bag's top edge (-0.18 + 0.44 = 0.26) so
            // that both ends meet the bag.
            const float handle = Arc(p, {0.0f, 0.26f}, 0.26f, 0.07f, 90.0f, 90.0f);
            return Union(bag, handle);
        }
        case Icon::Home: {
            const float roof = Triangle(p, {-0.68f, 0.02f}, {0.68f, 0.02f}, {0.0f, 0.64f});
            const float body = Box(p, {0.0f, -0.3f}, {0.44f, 0.34f});
            return Cut(Union(roof, body), Box(p, {0.0f, -0.42f}, {0.13f, 0.22f}));
        }
        case Icon::Video:
            return Union(Box(p, {-0.16f, 0.0f}, {0.42f, 0.32f}, 0.08f),
                         Triangle(p, {0.18f, 0.0f}, {0.66f, 0.32f}, {0.66f, -0.32f}));
        case Icon::Star: return Star(p, 0.72f, 0.45f);
        case Icon::Share: {
            const vec2 a(0.42f, 0.46f), b(-0.42f, 0.0f), c(0.42f, -0.46f);
            float d = Union(Segment(p, a, b, 0.06f), Segment(p, b, c, 0.06f));
            return Union(d, Union(Circle(p, a, 0.2f), Union(Circle(p, b, 0.2f), Circle(p, c, 0.2f))));
        }
        case Icon::Plus:
            return Union(Segment(p, {-0.5f, 0.0f}, {0.5f, 0.0f}, 0.13f),
                         Segment(p, {0.0f, -0.5f}, {0.0f, 0.5f}, 0.13f));
        case Icon::Close:
            return Union(Segment(p, {-0.42f, -0.42f}, {0.42f, 0.42f}, 0.11f),
                         Segment(p, {-0.42f, 0.42f}, {0.42f, -0.42f}, 0.11f));
        case Icon::Retry: {
            // Centred on -45 degrees and reaching 135 either way, the ring runs from -180 to 90
            // and leaves its upper left quarter open.
            const float ring = Arc(p, {0.0f, 0.0f}, 0.48f, 0.1f, -45.0f, 135.0f);
            return Union(ring, Triangle(p, {0.12f, 0.3f}, {0.5f, 0.72f}, {0.6f, 0.22f}));
        }
        case Icon::Gift: {
            const float box = Box(p, {0.0f, -0.22f}, {0.52f, 0.4f}, 0.05f);
            const float lid = Box(p, {0.0f, 0.28f}, {0.6f, 0.12f}, 0.04f);
            const float gaps = Union(Box(p, {0.0f, -0.05f}, {0.07f, 0.8f}), Box(p, {0.0f, 0.13f}, {0.8f, 0.035f}));
            const float bows = Union(Circle(p, {-0.18f, 0.55f}, 0.15f), Circle(p, {0.18f, 0.55f}, 0.15f));
            return Union(Cut(Union(box, lid), gaps), Cut(bows, Circle(p, {-0.18f, 0.55f}, 0.06f)));
        }
        case Icon::Globe: {
            float d = std::fabs(Circle(p, {0.0f, 0.0f}, 0.6f)) - 0.06f;
            d = Union(d, Segment(p, {-0.6f, 0.0f}, {0.6f, 0.0f}, 0.05f));
            d = Union(d, Segment(p, {0.0f, -0.6f}, {0.0f, 0.6f}, 0.05f));
            // An ellipse, measured as a circle after stretching x, so its half-width is 0.6 * 0.45
            // = 0.27. The stretched distance can change 1/0.45 times too fast; the final factor of
            // 0.45 brings it back within one per unit and gives the stroke a half-thickness of
            // 0.06 where it crosses the horizontal line.
            const vec2 q(p.x / 0.45f, p.y);
            return Union(d, (std::fabs(glm::length(q) - 0.6f) - 0.06f / 0.45f) * 0.45f);
        }
        // Scaling the point by 1.12 shrinks the hand, and the division restores the units of
        // distance. The cuff's lower edge moves from -1.0 to about -0.893, so the outline's extra
        // 0.07 below ends at about -0.963, still inside the picture.
        case Icon::Finger: return Hand(p * 1.12f) / 1.12f;
        case Icon::FingerOutline: return Hand(p * 1.12f) / 1.12f - 0.07f;
        case Icon::TouchRing: return std::fabs(Circle(p, {0.0f, 0.0f}, 0.86f)) - 0.06f;
    }
    return 1e9f;
}

// Blocks of pixels a shape's distance is asked for as one, at the block's middle.
constexpr int SHAPE_BLOCK = 8;
// How far the block's middle may be from its pixels' middles, in pixels (3.5 each way), with
// a little to spare for rounding.
constexpr float SHAPE_BLOCK_REACH = 3.5f * 1.41422f + 0.01f;

// Paints a picture made of shapes, whose coverage at a pixel comes from the distances there:
// `distancesAt` gives them (in pixels, negative inside) at a point, `pixelAt` the pixel from
// them. Every distance here changes by at most one pixel a pixel, so where each is more than
// half a pixel plus the reach from the edge at a block's middle, the whole block shares one
// coverage and is painted from that one answer: most of a picture is wholly in or out.
template <size_t N>
void PaintShapes(Texture2D& t, const std::function<std::array<float, N>(vec2)>& distancesAt,
                 const std::function<Color(const std::array<float, N>&)>& pixelAt) {
    for (int by = 0; by < t.height(); by += SHAPE_BLOCK)
        for (int bx = 0; bx < t.width(); bx += SHAPE_BLOCK) {
            const int x1 = std::min(bx + SHAPE_BLOCK, t.width()), y1 = std::min(by + SHAPE_BLOCK, t.height());
            std::array<float, N> middle = distancesAt(vec2(0.5f * (bx + x1), 0.5f * (by + y1)));
            bool settled = true;
            for (float& d : middle) {
                // The limit is about 5.46 pixels: a middle 6 pixels outside leaves the block's
                // pixels at least 1 pixel outside, and so clear. One shape with a nearer edge
                // sends the whole block to the pixel-by-pixel path, which asks for fresh distances
                // and ignores the rewritten ones.
                if (std::fabs(d) <= 0.5f + SHAPE_BLOCK_REACH) settled = false;
                d = d < 0.0f ? -1.0f : 1.0f;  // wholly in or out
            }
            const Color whole = settled ? pixelAt(middle) : Color::Clear();
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x)
                    t.SetPixel(x, y,
                               settled ? whole
                                       : pixelAt(distancesAt(vec2(static_cast<float>(x) + 0.5f,
                                                                   static_cast<float>(y) + 0.5f))));
        }
    t.Apply();
}

// Pixel coverage of a distance in pixels.
float PixelCoverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// A white picture of one shape, painted when first drawn: `distanceAt` is in pixels.
std::shared_ptr<Texture2D> PaintShape(int width, int height, const std::string& name,
                                      std::function<float(float x, float y)> distanceAt) {
    auto texture = std::make_shared<Texture2D>(width, height, name);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    // This lambda can run after the function has returned, so it owns `distanceAt`; the inner one
    // may refer to it because PaintShapes finishes within the call.
    texture->PaintOnFirstUse([distanceAt = std::move(distanceAt)](Texture2D& t) {
        PaintShapes<1>(
            t, [&distanceAt](vec2 p) { return std::array<float, 1>{distanceAt(p.x, p.y)}; },
            [](const std::array<float, 1>& d) { return Color(1.0f, 1.0f, 1.0f, PixelCoverage(d[0])); });
    });
    return texture;
}

// Painted when first drawn: most of the pictures belong to screens that are not up yet.
std::shared_ptr<Texture2D> Paint(int width, int height, const std::string& name,
                                 std::function<float(float x, float y)> alphaAt) {
    return Texture2D::PaintedPicture(width, height, name, [alphaAt = std::move(alphaAt)](float x, float y) {
        return Color(1.0f, 1.0f, 1.0f, alphaAt(x, y));
    });
}

std::shared_ptr<Sprite> Named(std::shared_ptr<Sprite> sprite, const std::string& name) {
    sprite->SetName(name);
    return sprite;
}

// The outline sits one pixel inside the texture, so its edge has room to fade. The slice border is
// the radius plus that pixel plus one of straight side: 48 for a radius of 46, which leaves 32 of
// 128 pixels to stretch. Twice the border must stay below `size`, or no middle is left.
std::shared_ptr<Sprite> RoundedSliced(const std::string& name, int size, float radius) {
    auto texture = PaintShape(size, size, name, [size, radius](float x, float y) {
        const float half = size * 0.5f;
        return Box(vec2(x - half, y - half), vec2(0.0f), vec2(half - 1.0f), radius);
    });
    const float border = radius + 2.0f;
    return Named(std::make_shared<Sprite>(texture, SpriteRect{0, 0, static_cast<float>(size), static_cast<float>(size)},
                                          vec2(0.5f), Sprite::DEFAULT_PIXELS_PER_UNIT, glm::vec4(border)),
                 name);
}

}  // namespace

std::shared_ptr<Sprite> UiArt::Panel() {
    static const std::shared_ptr<Sprite> sprite = RoundedSliced("UiPanel", 128, 46.0f);
    return sprite;
}

std::shared_ptr<Sprite> UiArt::Pill() {
    static const std::shared_ptr<Sprite> sprite = RoundedSliced("UiPill", 160, 72.0f);
    return sprite;
}

std::shared_ptr<Sprite> UiArt::Circle() {
    static const std::shared_ptr<Sprite> sprite = [] {
        auto texture = PaintShape(ICON_PIXELS, ICON_PIXELS, "UiCircle", [](float x, float y) {
            const float half = ICON_PIXELS * 0.5f;
            // Inside this class the name Circle finds this method, so the distance is written out
            // instead of calling the helper of that name.
            return glm::length(vec2(x - half, y - half)) - (half - 1.0f);
        });
        return Named(Sprite::FromTexture(texture), "UiCircle");
    }();
    return sprite;
}

std::shared_ptr<Sprite> UiArt::Glow() {
    static const std::shared_ptr<Sprite> sprite = [] {
        auto texture = Paint(ICON_PIXELS, ICON_PIXELS, "UiGlow", [](float x, float y) {
            const float half = ICON_PIXELS * 0.5f;
            const float r = glm::length(vec2(x - half, y - half)) / half;
            const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
            // Squaring makes the fade steep near the middle and gentle at the rim: 1 at the
            // centre, 0.25 halfway out, 0 at the edge and in the corners.
            return t * t;
        });
        return Named(Sprite::FromTexture(texture), "UiGlow");
    }();
    return sprite;
}

namespace {

using IconCache = std::array<std::shared_ptr<Sprite>, static_cast<size_t>(UiArt::Icon::TouchRing) + 1>;

// Returns the cached sprite, or makes one and stores it through `slot`, a reference into the
// cache. The array is sized from TouchRing, so that must stay the last enumerator; `icon` is used
// as an index without a check. The key is the icon alone, so each scale needs a cache of its own,
// as the two callers have.
std::shared_ptr<Sprite> CachedIcon(IconCache& cache, UiArt::Icon icon, float scale, const char* prefix) {
    std::shared_ptr<Sprite>& slot = cache[static_cast<size_t>(icon)];
    if (slot) return slot;
    const std::string name = prefix + std::to_string(static_cast<int>(icon));
    // Icon units covered by one pixel: 0.015625 at scale 1, about 0.026 at 0.6. Dividing by it
    // turns the icon's distance into the pixels that PaintShape expects.
    const float pixel = 2.0f / ICON_PIXELS / scale;
    auto texture = PaintShape(ICON_PIXELS, ICON_PIXELS, name, [icon, scale, pixel](float x, float y) {
        const vec2 p(x / ICON_PIXELS * 2.0f - 1.0f, y / ICON_PIXELS * 2.0f - 1.0f);
        return IconDistance(icon, p / scale) / pixel;
    });
    slot = Named(Sprite::FromTexture(texture), name);
    return slot;
}

}  // namespace

std::shared_ptr<Sprite> UiArt::IconSprite(Icon icon) {
    static IconCache cache;
    return CachedIcon(cache, icon, 1.0f, "UiIcon");
}

std::shared_ptr<Sprite> UiArt::PaddedIcon(Icon icon) {
    static IconCache cache;
    return CachedIcon(cache, icon, 0.6f, "UiPaddedIcon");
}

// Looks for the exact icon and colours among the badges made so far and adds one when none
// matches. The search is linear and nothing is removed, so a colour that varies continuously would
// add a picture per value.
std::shared_ptr<Sprite> UiArt::Badge(Icon icon, const Color& disc, const Color& ink) {
    struct Made {
        Icon icon;
        Color disc, ink;
        std::shared_ptr<Sprite> sprite;
    };
    static std::vector<Made> made;
    for (const Made& m : made)
        if (m.icon == icon && m.disc == disc && m.ink == ink) return m.sprite;
    const std::string name = "UiBadge" + std::to_string(static_cast<int>(icon)) + "-" + std::to_string(made.size());
    constexpr float scale = 0.6f;
    const float pixel = 2.0f / ICON_PIXELS;
    auto texture = std::make_shared<Texture2D>(ICON_PIXELS, ICON_PIXELS, name);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    // Painted when first drawn, like the white pictures: most badges are the faces of toggles
    // in panels that are not open.
    texture->PaintOnFirstUse([icon, disc, ink, pixel](Texture2D& t) {
        PaintShapes<2>(
            t,
            [icon, pixel](vec2 at) {
                const vec2 p(at.x / ICON_PIXELS * 2.0f - 1.0f, at.y / ICON_PIXELS * 2.0f - 1.0f);
                // Both distances are brought to pixels. The disc ends one pixel inside the picture
                // so its rim can fade, and the icon's distance is divided by the larger unit that
                // its scale of 0.6 gives, as in CachedIcon.
                return std::array<float, 2>{(glm::length(p) - (1.0f - pixel)) / pixel,
                                            IconDistance(icon, p / scale) / (pixel / scale)};
            },
            [disc, ink](const std::array<float, 2>& d) {
                const float round = PixelCoverage(d[0]), mark = PixelCoverage(d[1]);
                // The icon over the disc; where the disc fades out at its rim the whole badge does.
                const auto mix = [mark](float a, float b) { return a + (b - a) * mark; };
                return Color(mix(disc.r, ink.r), mix(disc.g, ink.g), mix(disc.b, ink.b), round * mix(disc.a, ink.a));
            });
    });
    made.push_back({icon, disc, ink, Named(Sprite::FromTexture(texture), name)});
    return made.back().sprite;
}

}  // namespace content
