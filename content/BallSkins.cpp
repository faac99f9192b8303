/*
 * Turns a table of looks, plus the gameplay ball for skin 0, into two results: the material a ball
 * wears and its lit shop picture. SurfaceColor is the common source, so the texture and the
 * picture show the same pattern. MaterialOf and Icon build on first request and keep the result; a
 * new picture also joins the icons array, from which PaintIcons paints it in slices of rows. That
 * array and iconsToPaint change together without a lock, so pictures must be made and painted on
 * one thread.
 */
#include "content/BallSkins.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/GameplayTemplates.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace content {

using namespace engine;

namespace {

constexpr float PI = 3.14159265358979f;

enum class Pattern { None, Stripes, Dots, Checker, Face, Segments, Band, Stars, Rainbow };

struct SkinLook {
    const char* name;
    Color base;    // the material's colour, and so the trail's
    // Patterns None, Segments and Rainbow do not read it, so their entries leave it at the
    // default.
    Color second;  // the pattern's other colour
    BallSkins::Finish finish;
    Pattern pattern;
};

using F = BallSkins::Finish;

// Skin 0's colour is the gameplay ball material's; the entry here only names it.
const std::array<SkinLook, BallSkins::COUNT> LOOKS{{
    {"Classic", Color(0.97f, 0.97f, 0.95f), Color(), F::Glossy, Pattern::None},
    {"Cherry", Color(0.86f, 0.1f, 0.16f), Color(), F::Glossy, Pattern::None},
    {"Lime", Color(0.55f, 0.86f, 0.18f), Color(), F::Matte, Pattern::None},
    {"Ocean", Color(0.35f, 0.72f, 1.0f), Color(0.05f, 0.2f, 0.6f), F::Glossy, Pattern::Stripes},
    {"Tangerine", Color(1.0f, 0.55f, 0.1f), Color(0.45f, 0.16f, 0.02f), F::Matte, Pattern::Dots},
    {"Grape", Color(0.5f, 0.2f, 0.78f), Color(), F::Glossy, Pattern::None},
    {"Mint", Color(0.55f, 0.95f, 0.8f), Color(0.08f, 0.5f, 0.45f), F::Matte, Pattern::Checker},
    {"Bubblegum", Color(1.0f, 0.6f, 0.8f), Color(0.85f, 0.1f, 0.5f), F::Glossy, Pattern::Dots},
    {"Slate", Color(0.5f, 0.56f, 0.64f), Color(0.16f, 0.19f, 0.24f), F::Matte, Pattern::Band},
    {"Gold", Color(1.0f, 0.8f, 0.3f), Color(), F::Metallic, Pattern::None},
    {"Chrome", Color(0.88f, 0.9f, 0.95f), Color(), F::Metallic, Pattern::None},
    {"Smiley", Color(1.0f, 0.86f, 0.12f), Color(0.12f, 0.07f, 0.02f), F::Glossy, Pattern::Face},
    {"Beach", Color::White(), Color(), F::Glossy, Pattern::Segments},
    {"Bee", Color(1.0f, 0.8f, 0.05f), Color(0.06f, 0.05f, 0.04f), F::Matte, Pattern::Stripes},
    {"Galaxy", Color(0.85f, 0.82f, 1.0f), Color(0.07f, 0.06f, 0.22f), F::Glossy, Pattern::Stars},
    {"Ruby", Color(0.9f, 0.12f, 0.3f), Color(), F::Metallic, Pattern::None},
    {"Racer", Color::White(), Color(0.05f, 0.05f, 0.06f), F::Glossy, Pattern::Checker},
    {"Rainbow", Color::White(), Color(), F::Glossy, Pattern::Rainbow},
}};

bool Valid(int skin) { return skin >= 0 && skin < BallSkins::COUNT; }

// Rounds down rather than towards zero, so negative input wraps too: -0.25 gives 0.75.
float Frac(float x) { return x - std::floor(x); }

// Eases from 0 to 1 with no slope at either end. The edges must differ, since their gap is the
// divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Alpha is kept, and k may exceed 1: brightness above 1 is left for the callers to clamp.
Color Scale(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Three clamped ramps: h = 0 gives red, 1/3 green, 2/3 blue, and 1 is red again.
Color Hue(float h) {
    const float r = std::clamp(std::fabs(h * 6.0f - 3.0f) - 1.0f, 0.0f, 1.0f);
    const float g = std::clamp(2.0f - std::fabs(h * 6.0f - 2.0f), 0.0f, 1.0f);
    const float b = std::clamp(2.0f - std::fabs(h * 6.0f - 4.0f), 0.0f, 1.0f);
    return {r, g, b, 1.0f};
}

// Distance on the sphere, in radians, between (u, v) and a point (cu, cv) near it.
float SphereDistance(float u, float v, float cu, float cv) {
    float du = u - cu;
    // Takes the shorter way round the seam: u = 0.98 against cu = 0.02 gives 0.96, which becomes
    // -0.04. Without it, spots on the seam would be cut in half.
    du -= std::round(du);
    const float latitude = (v - 0.5f) * PI;
    // Circles of latitude shrink towards the poles, so the same step in u covers less ground
    // there.
    const float dx = du * 2.0f * PI * std::cos(latitude);
    const float dy = (v - cv) * PI;
    return std::sqrt(dx * dx + dy * dy);
}

Color FaceColor(const SkinLook& look, float u, float v) {
    // Two faces, towards +z and -z, so the camera sees one whichever way the ball stands.
    for (float centre : {0.0f, 0.5f}) {
        // For the first face this centre is -0.06, outside 0..1; the wrap in SphereDistance makes
        // that work.
        if (SphereDistance(u, v, centre - 0.06f, 0.6f) < 0.13f) return look.second;
        if (SphereDistance(u, v, centre + 0.06f, 0.6f) < 0.13f) return look.second;
        const float d = SphereDistance(u, v, centre, 0.52f);
        // The mouth is a ring around the face's centre with everything from v = 0.46 up cut away,
        // leaving the lower arc. Its lowest point is near v = 0.52 - 0.7 / PI, about 0.30.
        if (d > 0.55f && d < 0.7f && v < 0.46f) return look.second;
    }
    return look.base;
}

// Fake surroundings reflected in a metal ball: bright sky above, a dark horizon, ground below.
float MetalReflection(float v) {
    // The factor peaks at 1.25 just above v = 0.52 and falls to 0.7 at the top. Below, it starts
    // at 0.8 and fades to 0.35 at the bottom, so the jump at 0.52 draws a hard horizon.
    if (v > 0.52f) return 1.0f - 0.3f * Smooth(0.52f, 1.0f, v) + 0.25f * (1.0f - Smooth(0.52f, 0.6f, v));
    return 0.35f + 0.45f * Smooth(0.0f, 0.5f, v);
}

// Expects u and v already brought into 0..1, as SurfaceColor does.
Color PatternColor(const SkinLook& look, float u, float v) {
    switch (look.pattern) {
        case Pattern::None: return look.base;
        case Pattern::Stripes: return Frac(v * 7.0f) < 0.45f ? look.second : look.base;
        case Pattern::Dots: {
            const float row = std::floor(v * 5.0f);
            // Odd rows move by half a cell, so dots sit between those of the rows above and below.
            const float shift = std::fmod(row, 2.0f) * 0.5f;
            // In an odd row u = 0.99 gives floor(8.42) = 8 and a centre of 1.0, while u = 0.01
            // gives 0.0. SphereDistance treats both as one place, so the dot on the seam stays
            // whole.
            const float cu = (std::floor(u * 8.0f + shift) + 0.5f - shift) / 8.0f;
            const float cv = (row + 0.5f) / 5.0f;
            return SphereDistance(u, v, cu, cv) < 0.19f ? look.second : look.base;
        }
        case Pattern::Checker: {
            // The column count must stay even: columns 7 and 0 meet at the seam and need different
            // parity.
            const int cell = static_cast<int>(std::floor(u * 8.0f)) + static_cast<int>(std::floor(v * 4.0f));
            return (cell % 2 == 0) ? look.second : look.base;
        }
        case Pattern::Face: return FaceColor(look, u, v);
        case Pattern::Segments: {
            if (v > 0.9f || v < 0.1f) return Color::White();
            static const std::array<Color, 6> colors{{Color(0.93f, 0.15f, 0.15f), Color::White(),
                                                      Color(1.0f, 0.85f, 0.1f), Color::White(),
                                                      Color(0.1f, 0.45f, 0.95f), Color::White()}};
            // Picks one of six equal segments: u = 0.4 gives floor(2.4), entry 2, the yellow one.
            return colors[static_cast<size_t>(std::floor(Frac(u) * 6.0f)) % colors.size()];
        }
        case Pattern::Band: return std::fabs(v - 0.5f) < 0.09f ? look.second : look.base;
        case Pattern::Stars: {
            // A scatter of small stars: one per cell at a hashed spot, some cells left empty.
            const float cellsU = 12.0f, cellsV = 6.0f;
            const float iu = std::floor(u * cellsU), iv = std::floor(v * cellsV);
            // Depends on the cell alone, so every pixel of a cell agrees on its star, and the
            // texture and the shop picture get the same sky.
            const float hash = Frac(std::sin(iu * 12.9898f + iv * 78.233f) * 43758.5453f);
            if (hash < 0.3f) return look.second;
            // Two more fractions of the same hash place the star in the middle half of its cell.
            // Near the equator that leaves at least 0.13 radians to the border, more than the
            // star's 0.08, so its glow is not clipped there.
            const float cu = (iu + 0.25f + 0.5f * Frac(hash * 7.0f)) / cellsU;
            const float cv = (iv + 0.25f + 0.5f * Frac(hash * 13.0f)) / cellsV;
            const float d = SphereDistance(u, v, cu, cv);
            // Here the base colour is the star and the second colour is the sky.
            return Color::Lerp(look.base, look.second, Smooth(0.03f, 0.08f, d));
        }
        // Red at the top, violet at the bottom; stopping at 0.8 keeps the hue from coming round to
        // red again.
        case Pattern::Rainbow: return Hue(std::clamp(1.0f - v, 0.0f, 1.0f) * 0.8f);
    }
    return look.base;
}

// Indexes the table unchecked, so callers must pass a valid skin.
Color BaseOf(int skin) {
    return skin == 0 ? GameplayTemplates::BallMaterial()->color() : LOOKS[static_cast<size_t>(skin)].base;
}

// A plain metal skin needs a texture too, because its reflection varies with height.
bool NeedsTexture(const SkinLook& look) { return look.pattern != Pattern::None || look.finish == F::Metallic; }

float SpecularOf(BallSkins::Finish finish) {
    switch (finish) {
        case F::Glossy: return 0.8f;
        case F::Matte: return 0.04f;
        case F::Metallic: return 1.2f;
    }
    return 0.25f;
}

// The texture is what the material colour is multiplied by to give the painted surface.
std::shared_ptr<Texture2D> PaintTexture(int skin) {
    const Color base = BaseOf(skin);
    auto texture = std::make_shared<Texture2D>(BallSkins::TEXTURE_WIDTH, BallSkins::TEXTURE_HEIGHT,
                                               std::string("BallSkin") + std::to_string(skin));
    // The left and right edges meet on the ball, so sampling across the seam must wrap.
    texture->SetWrapMode(TextureWrapMode::Repeat);
    // Ocean's stripe wants red 0.05 over a base of 0.35, so the texture stores about 0.14. A ratio
    // cannot pass 1, so a pattern can only darken its base: looks with many colours need a white
    // one. A zero base channel yields 0 instead of a division by zero.
    auto ratio = [](float want, float have) { return have > 0.0f ? std::clamp(want / have, 0.0f, 1.0f) : 0.0f; };
    for (int y = 0; y < BallSkins::TEXTURE_HEIGHT; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / BallSkins::TEXTURE_HEIGHT;
        for (int x = 0; x < BallSkins::TEXTURE_WIDTH; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / BallSkins::TEXTURE_WIDTH;
            const Color want = BallSkins::SurfaceColor(skin, u, v);
            texture->SetPixel(x, y, Color(ratio(want.r, base.r), ratio(want.g, base.g), ratio(want.b, base.b), 1.0f));
        }
    }
    texture->Apply();
    return texture;
}

std::shared_ptr<Material> MakeMaterial(int skin) {
    // Skin 0 uses the gameplay material as it is; no specular or texture is set on it here.
    if (skin == 0) return GameplayTemplates::BallMaterial();
    const SkinLook& look = LOOKS[static_cast<size_t>(skin)];
    auto material = std::make_shared<Material>(BallSkins::TemplateName(skin), look.base);
    material->SetSpecular(SpecularOf(look.finish));
    if (NeedsTexture(look)) material->SetMainTexture(PaintTexture(skin));
    return material;
}

// A lit sphere seen a little from above, its edge smoothed, on a clear background: rows
// [firstRow, endRow) of skin `skin`'s picture.
void PaintIconRows(int skin, Texture2D& texture, int firstRow, int endRow) {
    const int size = BallSkins::ICON_SIZE;
    const SkinLook& look = LOOKS[static_cast<size_t>(skin)];
    const float tilt = 0.35f;  // radians seen from above
    // Direction to the light, close enough to unit length (about 0.998) to be used in dot products
    // without normalizing.
    const float lx = -0.45f, ly = 0.62f, lz = 0.64f;
    // The highlight uses the half vector between the light and a viewer at (0, 0, 1), hence the
    // added 1.
    const float hl = std::sqrt(lx * lx + ly * ly + (lz + 1.0f) * (lz + 1.0f));
    const float hx = lx / hl, hy = ly / hl, hz = (lz + 1.0f) / hl;
    // These strengths serve the picture only; the material's come from SpecularOf, so a finish is
    // tuned in both places.
    const float specular = look.finish == F::Matte ? 0.05f : (look.finish == F::Metallic ? 0.9f : 0.6f);
    const float exponent = look.finish == F::Metallic ? 60.0f : 28.0f;
    for (int py = firstRow; py < endRow; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (static_cast<float>(px) + 0.5f) / size * 2.0f - 1.0f;
            const float y = (static_cast<float>(py) + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(x * x + y * y);
            // Distance inside the rim in pixels, giving a one-pixel fade: half a pixel inside,
            // coverage is 0.5.
            const float coverage = std::clamp((1.0f - r) * size * 0.5f, 0.0f, 1.0f);
            if (coverage <= 0.0f) {
                texture.SetPixel(px, py, Color::Clear());
                continue;
            }
            const float z = std::sqrt(std::max(0.0f, 1.0f - r * r));
            // View normal to ball normal: the camera looks at the ball's +z side, so screen
            // right is the ball's -x; the tilt shows some of the top.
            const float ny = y * std::cos(tilt) + z * std::sin(tilt);
            // Together with ny this turns the view normal about the x axis. The picture's centre,
            // y = 0 and z = 1, lands at v of about 0.61, above the equator.
            const float nz = -y * std::sin(tilt) + z * std::cos(tilt);
            const float nx = -x;
            float u = std::atan2(nx, nz) / (2.0f * PI);
            if (u < 0.0f) u += 1.0f;
            // Rounding can push ny slightly past 1, where acos would return NaN.
            const float v = 1.0f - std::acos(std::clamp(ny, -1.0f, 1.0f)) / PI;
            const Color surface = BallSkins::SurfaceColor(skin, u, v);
            // Lighting uses the untilted view normal, so the light stays fixed to the picture
            // whatever the tilt.
            const float diffuse = std::max(0.0f, x * lx + y * ly + z * lz);
            const float highlight = specular * std::pow(std::max(0.0f, x * hx + y * hy + z * hz), exponent);
            // Ranges from 0.38 in shadow to about 1.1 facing the light, which is why the sums
            // below are capped at 1.
            const float light = 0.38f + 0.72f * diffuse;
            const float rim = 1.0f - 0.25f * Smooth(0.75f, 1.0f, r);
            texture.SetPixel(px, py,
                             Color(std::min(1.0f, surface.r * light * rim + highlight),
                                   std::min(1.0f, surface.g * light * rim + highlight),
                                   std::min(1.0f, surface.b * light * rim + highlight), coverage));
        }
    }
}

// The shop pictures are made at once, clear, and painted later (PaintIcons): painting all
// eighteen takes tens of milliseconds, which the first frame of the menu need not wait for.
struct IconState {
    std::shared_ptr<Sprite> sprite;
    // Rows below this index are done; ICON_SIZE means the picture is whole.
    int paintedRows = 0;
};
std::array<IconState, BallSkins::COUNT> icons;
// Must equal the number of entries with a sprite and fewer than ICON_SIZE rows painted, as
// PaintIcons stops on it.
int iconsToPaint = 0;  // made and not yet painted whole

std::shared_ptr<Sprite> MakeIcon(int skin) {
    const int size = BallSkins::ICON_SIZE;
    auto texture = std::make_shared<Texture2D>(size, size, std::string("BallIcon") + std::to_string(skin));
    texture->SetWrapMode(TextureWrapMode::Clamp);
    auto sprite = Sprite::FromTexture(texture);
    sprite->SetName(std::string("BallIcon") + std::to_string(skin));
    // Runs once per skin, behind Cached. A second call would restart the rows and could count the
    // skin twice.
    icons[static_cast<size_t>(skin)] = {sprite, 0};
    ++iconsToPaint;
    return sprite;
}

template <typename T, typename Make>
std::shared_ptr<T> Cached(std::array<std::shared_ptr<T>, BallSkins::COUNT>& cache, int skin, Make make) {
    if (!Valid(skin)) {
        Log::Warning("BallSkins: no skin " + std::to_string(skin));
        return nullptr;
    }
    auto& slot = cache[static_cast<size_t>(skin)];
    // A null from make is not remembered, so the next call tries again.
    if (!slot) slot = make(skin);
    return slot;
}

}  // namespace

std::string BallSkins::TemplateName(int skin) { return "Ball" + std::to_string(skin); }

void BallSkins::Register() {
    if (!Templates::Find(TemplateName(0)))
        Templates::Register(TemplateName(0), [] {
            return GameplayTemplates::BuildBallSkin(TemplateName(0), GameplayTemplates::BallMaterial());
        });
    // The material is requested inside the builder, so a skin's texture is painted when its
    // template is built.
    for (int skin = 1; skin < COUNT; ++skin)
        Templates::Register(TemplateName(skin),
                            [skin] { return GameplayTemplates::BuildBallSkin(TemplateName(skin), MaterialOf(skin)); });
}

std::vector<const Template*> BallSkins::All() {
    std::vector<const Template*> templates;
    for (int skin = 0; skin < COUNT; ++skin) {
        const Template* found = Templates::Find(TemplateName(skin));
        if (!found) Log::Warning("BallSkins: " + TemplateName(skin) + " is not registered");
        // A missing template still takes its place as null, keeping index equal to skin number;
        // callers must expect nulls.
        templates.push_back(found);
    }
    return templates;
}

std::shared_ptr<Material> BallSkins::MaterialOf(int skin) {
    // Callers share one material per skin, so a change made through one pointer shows for all.
    static std::array<std::shared_ptr<Material>, COUNT> cache;
    return Cached(cache, skin, MakeMaterial);
}

std::shared_ptr<Sprite> BallSkins::Icon(int skin) {
    static std::array<std::shared_ptr<Sprite>, COUNT> cache;
    return Cached(cache, skin, MakeIcon);
}

// With 48 rows a call, a picture takes four calls. Rows left over go to the next picture: at 168
// painted, 24 finish it and 24 carry on. True also comes back when no picture has been made yet.
bool BallSkins::PaintIcons(int rows) {
    for (IconState& icon : icons) {
        if (iconsToPaint == 0 || rows <= 0) break;
        if (!icon.sprite || icon.paintedRows >= ICON_SIZE) continue;
        // The index comes from the element's address, so the loop must keep iterating by
        // reference.
        const int skin = static_cast<int>(&icon - icons.data());
        const int end = std::min(ICON_SIZE, icon.paintedRows + rows);
        Texture2D& texture = *icon.sprite->texture();
        PaintIconRows(skin, texture, icon.paintedRows, end);
        // Must precede the update of paintedRows, or the difference would be zero and the budget
        // would never shrink.
        rows -= end - icon.paintedRows;
        icon.paintedRows = end;
        if (end == ICON_SIZE) {
            // Applied once, after the last row, rather than after each slice.
            texture.Apply();
            --iconsToPaint;
        }
    }
    return iconsToPaint == 0;
}

void BallSkins::PaintAllIcons() { PaintIcons(COUNT * ICON_SIZE); }

std::vector<std::shared_ptr<Sprite>> BallSkins::SpecialIcons() {
    std::vector<std::shared_ptr<Sprite>> icons;
    // Makes any picture not yet requested, which stays clear until PaintIcons reaches it.
    for (int skin = FIRST_SPECIAL; skin < COUNT; ++skin) icons.push_back(Icon(skin));
    return icons;
}

Color BallSkins::TrailColor(int skin) {
    // The first call for a skin builds its whole material, including a 256 by 128 texture if it
    // needs one.
    const std::shared_ptr<Material> material = MaterialOf(skin);
    return material ? material->color() : Color::White();
}

BallSkins::Finish BallSkins::FinishOf(int skin) {
    // Unlike MaterialOf, a bad number gets a fallback here without a warning.
    return Valid(skin) ? LOOKS[static_cast<size_t>(skin)].finish : Finish::Glossy;
}

const char* BallSkins::DisplayName(int skin) { return Valid(skin) ? LOOKS[static_cast<size_t>(skin)].name : ""; }

Color BallSkins::SurfaceColor(int skin, float u, float v) {
    if (!Valid(skin)) return Color::White();
    if (skin == 0) return BaseOf(0);
    const SkinLook& look = LOOKS[static_cast<size_t>(skin)];
    const Color painted = PatternColor(look, Frac(u), std::clamp(v, 0.0f, 1.0f));
    // Metal can exceed 1 here, as gold's red does at the horizon (1.25), so both painters clamp
    // the result.
    return look.finish == F::Metallic ? Scale(painted, MetalReflection(v)) : painted;
}

}  // namespace content
