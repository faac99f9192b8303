#include "engine/core/Screen.h"

namespace engine {

ScreenRect Screen::safeArea() {
    if (configuredSafeArea.width <= 0.0f || configuredSafeArea.height <= 0.0f)
        return {0.0f, 0.0f, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    return configuredSafeArea;
}

void Screen::SetSize(int width, int height) {
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

}  // namespace engine
