#pragma once

namespace engine {

// A rectangle in screen pixels, origin at the bottom left (y grows upwards).
struct ScreenRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The game's view of the drawable surface. The game is laid out for a phone held upright: its
// view is the window itself where the window is 9:16 or narrower, and otherwise the widest 9:16
// rectangle of the window's full height, centred; the renderer fills the rest with the sky.
// width(), height() and safeArea() are the view's, in pixels with the origin at its bottom
// left, so layout, cameras and the pointer all work in the view. The window backend keeps the
// window size current; headless runs use 540 x 960.
class Screen {
public:
    static constexpr int PORTRAIT_WIDTH = 9;
    static constexpr int PORTRAIT_HEIGHT = 16;

    static int width() { return viewWidth; }
    static int height() { return viewHeight; }
    static float dpi() { return screenDpi; }
    // The view unless a safe area was set (--safe-area on desktop): that one is given in window
    // pixels, and what of it lies in the view is returned in the view's pixels.
    static ScreenRect safeArea();
    // The window's shape, which a landscape window keeps while the view stays upright.
    static ScreenOrientation orientation() {
        return windowWidthPx > windowHeightPx ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }

    static int windowWidth() { return windowWidthPx; }
    static int windowHeight() { return windowHeightPx; }
    // Where the view lies in the window, in window pixels (origin bottom left).
    static ScreenRect view();
    static bool viewIsWindow() { return viewWidth == windowWidthPx && viewHeight == windowHeightPx; }

    // The window's drawable size; the view is fitted inside it.
    static void SetSize(int width, int height);
    static void SetDpi(float dpi) { screenDpi = dpi; }
    // A safe area with zero width or height means "the whole screen".
    static void SetSafeArea(const ScreenRect& area) { configuredSafeArea = area; }

private:
    static inline int windowWidthPx = 540;
    static inline int windowHeightPx = 960;
    static inline int viewX = 0;
    static inline int viewWidth = 540;
    static inline int viewHeight = 960;
    static inline float screenDpi = 160.0f;
    static inline ScreenRect configuredSafeArea{};
};

}  // namespace engine
