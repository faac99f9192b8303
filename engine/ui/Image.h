#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

// A sprite (or, without one, a plain rectangle of its colour) drawn in its rectangle, its
// texture tinted by the colour. Sliced keeps a bordered sprite's border unstretched (one
// sprite pixel is one canvas unit at 100 pixels per unit). Filled images draw only
// fillAmount of it: Horizontal and Vertical clip the quad (and its uv) from the fill origin;
// Radial360 sweeps a pie around the centre from the origin edge, clockwise or not, as a fan
// of triangles.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four.
    static constexpr int ORIGIN_LEFT = 0;
    static constexpr int ORIGIN_RIGHT = 1;
    static constexpr int ORIGIN_BOTTOM = 0;
    static constexpr int ORIGIN_TOP = 1;
    static constexpr int RADIAL_BOTTOM = 0;
    static constexpr int RADIAL_RIGHT = 1;
    static constexpr int RADIAL_TOP = 2;
    static constexpr int RADIAL_LEFT = 3;

    const std::shared_ptr<Sprite>& sprite() const { return spriteRef; }
    void SetSprite(std::shared_ptr<Sprite> value) { spriteRef = std::move(value); }

    Type type() const { return imageType; }
    void SetType(Type value) { imageType = value; }
    FillMethod fillMethod() const { return method; }
    void SetFillMethod(FillMethod value) { method = value; }
    int fillOrigin() const { return origin; }
    void SetFillOrigin(int value) { origin = value; }
    float fillAmount() const { return amount; }
    void SetFillAmount(float value);  // clamped to 0..1
    bool fillClockwise() const { return clockwise; }
    void SetFillClockwise(bool value) { clockwise = value; }
    // Shrinks the drawn sprite inside the rectangle, towards the pivot, to keep the sprite's
    // proportions (simple and filled images with a sprite).
    bool preserveAspect() const { return keepAspect; }
    void SetPreserveAspect(bool value) { keepAspect = value; }
    // A backdrop (a panel's veil): drawn over the whole screen whatever its rectangle, so it
    // reaches under a camera cutout and a gesture bar that its panel keeps out of. Touches
    // still land only in the rectangle.
    bool coversScreen() const { return screenCover; }
    void SetCoversScreen(bool value) { screenCover = value; }
    // Sizes the rectangle to the sprite's pixels (at 100 pixels per unit, one pixel per unit).
    void SetNativeSize();

    static constexpr float REFERENCE_PIXELS_PER_UNIT = 100.0f;

    void Populate(const RectPlacement& placement, UiBuildContext& context) override;

private:
    void PopulateRadial(const Rect& area, const Color& color, UiBuildContext& context) const;
    void PopulateSliced(const RectPlacement& placement, const Rect& area, const Color& color,
                        UiBuildContext& context) const;
    // Draw-list uv of a point of the sprite given as fractions (s right, t up).
    static glm::vec2 SpriteUv(float s, float t);

    std::shared_ptr<Sprite> spriteRef;
    Type imageType = Type::Simple;
    FillMethod method = FillMethod::Horizontal;
    int origin = 0;
    float amount = 1.0f;
    bool clockwise = true;
    bool keepAspect = false;
    bool screenCover = false;
};

}  // namespace engine
