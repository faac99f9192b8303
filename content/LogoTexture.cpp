/*
 * Computes the splash logo into a buffer of float colours and turns it into a texture, with no
 * image file involved. Create paints five rings from the lowest to the highest and then the ball,
 * so later shapes cover earlier ones. Each pixel's distance to a shape's edge goes through
 * Coverage, and Blend uses the result as the paint's weight.
 */
#include "content/LogoTexture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace content {

namespace {

constexpr float PI = 3.14159265f;

// Soft edge over about one pixel, so the rings do not look jagged when scaled.
float Coverage(float distanceInside) { return std::clamp(distanceInside + 0.5f, 0.0f, 1.0f); }

// Lays the colour over what the pixel already holds, weighted by its alpha times the coverage. An
// opaque 1.0 at coverage 0.5 over a stored 0.0 gives 0.5. The caller must keep x and y within 0 to
// SIZE - 1, as the index is not checked.
void Blend(std::vector<Color>& pixels, int x, int y, const Color& color, float coverage) {
    if (coverage <= 0.0f) return;
    Color& dst = pixels[static_cast<size_t>(y) * LogoTexture::SIZE + static_cast<size_t>(x)];
    const float a = color.a * coverage;
    dst.r = color.r * a + dst.r * (1.0f - a);
    dst.g = color.g * a + dst.g * (1.0f - a);
    dst.b = color.b * a + dst.b * (1.0f - a);
    dst.a = a + dst.a * (1.0f - a);
}

}  // namespace

std::shared_ptr<Texture2D> LogoTexture::Create() {
    const int n = SIZE;
    std::vector<Color> pixels(static_cast<size_t>(n) * n, Color::Clear());
    const Color ringColors[] = {{0.98f, 0.36f, 0.42f, 1},
                                {1.0f, 0.62f, 0.25f, 1},
                                {0.99f, 0.84f, 0.29f, 1},
                                {0.35f, 0.85f, 0.62f, 1},
                                {0.30f, 0.68f, 0.98f, 1}};
    const Color gapColor{0.12f, 0.11f, 0.18f, 1};
    const float cx = n * 0.5f;
    // Rings from the bottom (drawn first) to the top, seen slightly from above: flattened ellipses.
    for (int ring = 4; ring >= 0; --ring) {
        // The centres run from 0.22 to 0.78 of the height, about 72 pixels apart. A ring reaches
        // about 70 pixels above and below its centre, so neighbours overlap and the drawing order
        // decides which one is seen.
        const float cy = n * (0.22f + 0.14f * static_cast<float>(4 - ring));
        const float outer = n * 0.40f;
        const float inner = n * 0.22f;
        const float squash = 0.34f;
        const float gapStart = 0.35f * PI + 0.55f * static_cast<float>(ring);
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f - cx);
                // Dividing by the squash turns the flattened ellipse back into a circle: a pixel
                // 34 above the centre counts as 100 away, so one radius test serves for the whole
                // ring.
                const float dy = (static_cast<float>(y) + 0.5f - cy) / squash;
                const float r = std::sqrt(dx * dx + dy * dy);
                // Distance to the nearer rim, positive within the band and negative outside it. On
                // the rim itself it is 0, which Coverage turns into 0.5.
                const float inside = std::min(outer - r, r - inner);
                const float coverage = Coverage(inside);
                if (coverage <= 0.0f) continue;
                float angle = std::atan2(dy, dx) - gapStart;
                // fmod keeps the sign of its input, so the angle must be positive first. The
                // lowest value is about -3.14 - 3.30 = -6.44; one added turn would leave -0.16,
                // which would wrongly pass the gap test, while two turns give 6.13.
                angle = std::fmod(angle + 4.0f * PI, 2.0f * PI);
                // The gap is 0.5 radians wide, about 29 degrees. Its start moves by 0.55 for each
                // ring, so the gaps do not line up.
                const bool gap = angle < 0.5f;
                // The near half is lit, the far half in shade.
                Color c = gap ? gapColor : ringColors[ring];
                const float shade = dy < 0.0f ? 1.0f : 0.78f;
                c.r *= shade;
                c.g *= shade;
                c.b *= shade;
                Blend(pixels, x, y, c, coverage);
            }
        }
    }
    // The ball, above the top ring.
    const float bx = cx, by = n * 0.86f, br = n * 0.07f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - bx, dy = static_cast<float>(y) + 0.5f - by;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A highlight centred up and to the left of the middle, fading to 0 at 1.6 radii from
            // that point. At the ball's centre it is about 0.65, which makes red 0.85 + 0.15 *
            // 0.65, or about 0.95.
            const float light =
                std::clamp(1.0f - std::sqrt((dx + br * 0.4f) * (dx + br * 0.4f) + (dy - br * 0.4f) * (dy - br * 0.4f)) /
                                      (br * 1.6f),
                           0.0f, 1.0f);
            const Color ball{0.85f + 0.15f * light, 0.85f + 0.15f * light, 0.9f + 0.1f * light, 1};
            Blend(pixels, x, y, ball, Coverage(br - d));
        }
    auto texture = std::make_shared<Texture2D>(n, n, "RingfallLogo");
    texture->SetPixels(pixels);
    // Clamping keeps filtering at one border from picking up colour from the opposite one.
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Apply();
    return texture;
}

}  // namespace content
