/*
 * Draws a chosen part of a texture over its object's rectangle as one tinted quad.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/UiDrawList.h"

namespace engine {

void RawImage::Populate(const RectPlacement& placement, UiBuildContext& context) {
    const Color color = DrawColor(context.groupAlpha);
    if (color.a <= 0.0f) return;
    const Rect area = placement.OnScreen();
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    // The uv rectangle runs upwards, so its top, y + height, is flipped for the first corner.
    context.list.AddQuad(area.min(), area.max(), {uv.x, 1.0f - (uv.y + uv.height)}, {uv.x + uv.width, 1.0f - uv.y},
                         color, UiTexture::Of(textureRef.get()));
}

}  // namespace engine
