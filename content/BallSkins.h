#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {
class Material;
class Sprite;
class Texture2D;
struct Template;
}  // namespace engine

namespace content {

// The eighteen ball skins: 0 is the default ball, 9 to 17 are the special skins. Each is a
// template "Ball<n>" made by the gameplay ball builder with its own material (colour, finish
// and, for some, a pattern painted into a texture), whose colour is also the trail's colour
// (the trail takes the skin's material). Each skin also has a shop picture: a lit sphere
// painted with the same pattern.
class BallSkins {
public:
    static constexpr int COUNT = 18;
    static constexpr int FIRST_SPECIAL = 9;
    static constexpr int ICON_SIZE = 192;
    static constexpr int TEXTURE_WIDTH = 256;
    static constexpr int TEXTURE_HEIGHT = 128;

    enum class Finish { Glossy, Matte, Metallic };

    // "Ball0" .. "Ball17". Ball0 itself is registered by the gameplay templates.
    static std::string TemplateName(int skin);
    // Registers Ball1 .. Ball17 (and Ball0 when nothing registered it yet).
    static void Register();
    // The templates in skin order, for the flow controller's list of balls.
    static std::vector<const engine::Template*> All();

    // Null for a number outside 0..17 (with a warning).
    static std::shared_ptr<engine::Material> MaterialOf(int skin);
    // The skin's shop picture: made clear at the first call, painted by PaintIcons.
    static std::shared_ptr<engine::Sprite> Icon(int skin);
    // The shop pictures of the special skins, skin n at n - 9.
    static std::vector<std::shared_ptr<engine::Sprite>> SpecialIcons();
    // Paints up to `rows` rows of the pictures made and not yet painted (a picture is
    // ICON_SIZE rows, about 12 microseconds each); true when none is left to paint.
    static bool PaintIcons(int rows);
    // Paints what is left of every picture made so far.
    static void PaintAllIcons();

    static engine::Color TrailColor(int skin);
    static Finish FinishOf(int skin);
    static const char* DisplayName(int skin);

    // The picture painted onto the ball at (u, v) of the sphere's mapping (u around from +z,
    // v from the south pole up), before lighting. Public for the pictures and the tests.
    static engine::Color SurfaceColor(int skin, float u, float v);
};

}  // namespace content
