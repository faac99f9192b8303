/*
 * Turns one image into triangles in the frame's draw list. Populate settles the colour and the
 * screen area, then hands over to PopulateSliced or PopulateRadial, or adds a single quad itself,
 * clipped when partly filled. The order matters: slicing is decided before the aspect fit, so a
 * bordered sliced image skips that fit, while a radial fill works on the fitted area. Points of
 * the sprite are fractions with t upwards until SpriteUv flips them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// A point on the edge of the square [-1, 1]^2 in the direction `angle` (radians, counter-clockwise from +x).
glm::vec2 SquareEdge(float angle) {
    const glm::vec2 d{std::cos(angle), std::sin(angle)};
    // Dividing by the larger component pushes the unit vector out to the square: at 45 degrees
    // (0.707, 0.707) becomes (1, 1). Sine and cosine are not both zero, so the divisor is too.
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

float WrapTurn(float radians) {
    const float turn = 2.0f * PI;
    float r = std::fmod(radians, turn);
    // fmod keeps the sign of its input, so a negative angle gets a full turn added: -90 degrees
    // becomes 270.
    return r < 0.0f ? r + turn : r;
}

UiTexture TextureOf(const Sprite* sprite) { return UiTexture::Of(sprite); }

}  // namespace

void Image::SetFillAmount(float value) { amount = std::clamp(value, 0.0f, 1.0f); }

void Image::SetNativeSize() {
    const Sprite* s = spriteRef.get();
    RectTransform* rt = rectTransform();
    if (!s || !rt || s->pixelsPerUnit() <= 0.0f) return;
    // A sprite 64 pixels wide at 50 pixels per unit gets 2 units per pixel, so a width of 128.
    const float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / s->pixelsPerUnit();
    rt->SetSizeDelta({s->rect().width * unitsPerPixel, s->rect().height * unitsPerPixel});
}

// The draw list's uv run down from the top edge.
glm::vec2 Image::SpriteUv(float s, float t) { return {s, 1.0f - t}; }

void Image::Populate(const RectPlacement& placement, UiBuildContext& context) {
    const Color color = DrawColor(context.groupAlpha);
    if (color.a <= 0.0f) return;
    Rect area = screenCover
                    ? Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}
                    : placement.OnScreen();
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    const Sprite* sprite = spriteRef.get();

    // A sliced image whose sprite has no border falls through and draws like a simple one.
    if (imageType == Type::Sliced && sprite && sprite->hasBorder()) {
        PopulateSliced(placement, area, color, context);
        return;
    }
    if (keepAspect && sprite && sprite->rect().width > 0.0f && sprite->rect().height > 0.0f) {
        const float spriteRatio = sprite->rect().width / sprite->rect().height;
        // The local rectangle is measured from the pivot, so -x / width is the pivot's fraction: x
        // = -30 in a width of 120 gives 0.25.
        const glm::vec2 pivot{placement.local.width != 0.0f ? -placement.local.x / placement.local.width : 0.5f,
                              placement.local.height != 0.0f ? -placement.local.y / placement.local.height : 0.5f};
        // Too wide for the sprite: the height stays and the width shrinks. A 200 by 100 area with
        // a square sprite becomes 100 wide, and a pivot of 0.5 moves it right by 50.
        if (area.width / area.height > spriteRatio) {
            const float width = area.height * spriteRatio;
            area.x += (area.width - width) * pivot.x;
            area.width = width;
        } else {
            const float height = area.width / spriteRatio;
            area.y += (area.height - height) * pivot.y;
            area.height = height;
        }
    }

    // The drawn part as fractions of the sprite: s across, t up.
    float s0 = 0.0f, s1 = 1.0f, t0 = 0.0f, t1 = 1.0f;
    if (imageType == Type::Filled) {
        if (amount <= 0.0f) return;
        switch (method) {
            case FillMethod::Horizontal:
                // Filling from the right moves the start: amount 0.3 draws s from 0.7 to 1,
                // uncovering the sprite without squeezing it.
                if (origin == ORIGIN_RIGHT)
                    s0 = 1.0f - amount;
                else
                    s1 = amount;
                break;
            case FillMethod::Vertical:
                if (origin == ORIGIN_TOP)
                    t0 = 1.0f - amount;
                else
                    t1 = amount;
                break;
            case FillMethod::Radial360:
                // A full pie is the whole rectangle, so it takes the plain quad below.
                if (amount < 1.0f) {
                    PopulateRadial(area, color, context);
                    return;
                }
                break;
        }
    }
    const glm::vec2 min{area.x + area.width * s0, area.y + area.height * t0};
    const glm::vec2 max{area.x + area.width * s1, area.y + area.height * t1};
    // Positions go from bottom left to top right but uv from top left to bottom right, hence t1
    // first and t0 second.
    context.list.AddQuad(min, max, SpriteUv(s0, t1), SpriteUv(s1, t0), color, TextureOf(sprite));
}

// The pie is worked out in the unit square and stretched onto the rectangle, so an eighth of
// a turn from the top edge reaches the corner whatever the rectangle's proportions.
void Image::PopulateRadial(const Rect& area, const Color& color, UiBuildContext& context) const {
    static constexpr float START_ANGLE[4] = {-0.5f * PI, 0.0f, 0.5f * PI, PI};  // bottom, right, top, left
    // The clamp keeps an origin outside 0..3 from reading past the table.
    const float start = START_ANGLE[std::clamp(origin, 0, 3)];
    const float direction = clockwise ? -1.0f : 1.0f;
    const float sweep = amount * 2.0f * PI;

    // Seven is the most a pie needs: the centre, the start, up to four corners and the end.
    glm::vec2 points[7];
    int count = 0;
    points[count++] = {0.0f, 0.0f};
    points[count++] = SquareEdge(start);
    float cornerOffsets[4];
    int cornerCount = 0;
    for (int i = 0; i < 4; ++i) {
        const float cornerAngle = 0.25f * PI + 0.5f * PI * static_cast<float>(i);
        // How far the sweep turns before it meets this corner. Clockwise from the top (90
        // degrees), the corner at 45 is met after 45 and the one at 135 after 315, so a half pie
        // takes the first and leaves the second.
        const float offset = WrapTurn((cornerAngle - start) * direction);
        if (offset < sweep) cornerOffsets[cornerCount++] = offset;
    }
    // At most four: an insertion sort (std::sort here trips a false bounds warning in GCC 12).
    for (int i = 1; i < cornerCount; ++i)
        for (int j = i; j > 0 && cornerOffsets[j] < cornerOffsets[j - 1]; --j)
            std::swap(cornerOffsets[j], cornerOffsets[j - 1]);
    // The fan needs its corners in sweep order, hence the sort, or its triangles would overlap.
    for (int i = 0; i < cornerCount; ++i) points[count++] = SquareEdge(start + direction * cornerOffsets[i]);
    points[count++] = SquareEdge(start + direction * sweep);

    const glm::vec2 center = area.center();
    const glm::vec2 half{area.width * 0.5f, area.height * 0.5f};
    UiVertex vertices[7];
    for (int i = 0; i < count; ++i) {
        vertices[i].position = center + points[i] * half;
        vertices[i].uv = SpriteUv((points[i].x + 1.0f) * 0.5f, (points[i].y + 1.0f) * 0.5f);
        vertices[i].color = color;
    }
    context.list.AddFan(vertices, count, TextureOf(spriteRef.get()));
}

// Nine quads: corners unscaled, edges stretched one way, the middle both ways. Borders that
// do not fit the rectangle shrink in proportion.
void Image::PopulateSliced(const RectPlacement& placement, const Rect& area, const Color& color,
                           UiBuildContext& context) const {
    const Sprite& sprite = *spriteRef;
    const glm::vec4 border = sprite.border();  // left, bottom, right, top, sprite pixels
    const float unitsPerPixel = REFERENCE_PIXELS_PER_UNIT / std::max(sprite.pixelsPerUnit(), 1e-3f);
    const glm::vec2 pixelsPerUnit = glm::abs(placement.scale);
    float left = border.x * unitsPerPixel * pixelsPerUnit.x, right = border.z * unitsPerPixel * pixelsPerUnit.x;
    float bottom = border.y * unitsPerPixel * pixelsPerUnit.y, top = border.w * unitsPerPixel * pixelsPerUnit.y;
    // Borders of 30 and 60 in a width of 45 give k = 0.5, so 15 and 30, which leaves the middle
    // column empty.
    if (left + right > area.width) {
        const float k = area.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > area.height) {
        const float k = area.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float w = std::max(sprite.rect().width, 1e-3f), h = std::max(sprite.rect().height, 1e-3f);
    const float xs[4] = {area.x, area.x + left, area.x + area.width - right, area.x + area.width};
    const float ys[4] = {area.y, area.y + bottom, area.y + area.height - top, area.y + area.height};
    // The texture cuts use the unshrunk border, so a shrunk corner still shows its whole piece of
    // the sprite.
    const float ss[4] = {0.0f, border.x / w, 1.0f - border.z / w, 1.0f};
    const float ts[4] = {0.0f, border.y / h, 1.0f - border.w / h, 1.0f};
    const UiTexture texture = TextureOf(&sprite);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            context.list.AddQuad({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, SpriteUv(ss[col], ts[row + 1]),
                                 SpriteUv(ss[col + 1], ts[row]), color, texture);
        }
    }
}

}  // namespace engine
