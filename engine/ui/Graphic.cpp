/*
 * Multiplies colour, tint and group alpha channel by channel, without clamping the result.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::DrawColor(float groupAlpha) const {
    return {baseColor.r * tintColor.r, baseColor.g * tintColor.g, baseColor.b * tintColor.b,
            baseColor.a * tintColor.a * groupAlpha};
}

}  // namespace engine
