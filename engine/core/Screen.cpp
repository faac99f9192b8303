/*
 * Fits the upright view into the window and converts rectangles between window and view pixels.
 * SetSize recomputes the view fields together, and safeArea clips against them on each call, so a
 * resize needs no new safe area.
 */
#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

ScreenRect Screen::view() {
    return {static_cast<float>(viewX), 0.0f, static_cast<float>(viewWidth), static_cast<float>(viewHeight)};
}

ScreenRect Screen::safeArea() {
    const ScreenRect whole{0.0f, 0.0f, static_cast<float>(viewWidth), static_cast<float>(viewHeight)};
    if (configuredSafeArea.width <= 0.0f || configuredSafeArea.height <= 0.0f) return whole;
    const ScreenRect& area = configuredSafeArea;
    const float left = std::max(area.x, static_cast<float>(viewX));
    const float right = std::min(area.x + area.width, static_cast<float>(viewX + viewWidth));
    const float bottom = std::max(area.y, 0.0f);
    const float top = std::min(area.y + area.height, static_cast<float>(viewHeight));
    // An area that lies outside the view would come out with no size or a negative one.
    if (right <= left || top <= bottom) return whole;
    return {left - static_cast<float>(viewX), bottom, right - left, top - bottom};
}

void Screen::SetSize(int width, int height) {
    windowWidthPx = width > 0 ? width : 1;
    windowHeightPx = height > 0 ? height : 1;
    // The widest upright view of the window's full height, rounded to the nearest pixel.
    const long long widest =
        (static_cast<long long>(windowHeightPx) * PORTRAIT_WIDTH * 2 + PORTRAIT_HEIGHT) / (PORTRAIT_HEIGHT * 2);
    // A 1920 x 1080 window gives 19456 / 32 = 608, so viewX becomes (1920 - 608) / 2 = 656.
    viewWidth = static_cast<int>(std::clamp<long long>(widest, 1, windowWidthPx));
    viewHeight = windowHeightPx;
    viewX = (windowWidthPx - viewWidth) / 2;
}

}  // namespace engine
