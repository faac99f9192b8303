#pragma once

namespace engine {

// A rectangle in screen pixels, origin at the bottom left (y grows upwards).
struct ScreenRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The drawable surface: its size in pixels and the part of it that no notch or rounded
// corner covers. The window backend keeps it current; headless runs use 540 x 960.
class Screen {
public:
    static int width() { return screenWidth; }
    static int height() { return screenHeight; }
    static float dpi() { return screenDpi; }
    // The whole screen unless a safe area was set (--safe-area on desktop).
    static ScreenRect safeArea();
    static ScreenOrientation orientation() {
        return screenWidth > screenHeight ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }

    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { screenDpi = dpi; }
    // A safe area with zero width or height means "the whole screen".
    static void SetSafeArea(const ScreenRect& area) { configuredSafeArea = area; }

private:
    static inline int screenWidth = 540;
    static inline int screenHeight = 960;
    static inline float screenDpi = 160.0f;
    static inline ScreenRect configuredSafeArea{};
};

}  // namespace engine
