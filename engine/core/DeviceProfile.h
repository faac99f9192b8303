#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Screen.h"

namespace engine {

// A phone or tablet screen to play on the desktop (--device NAME): its size in pixels, its
// density and the insets that its camera cutout, status bar and gesture or navigation bar
// take from each edge. The game sees exactly that screen, safe area included.
struct DeviceProfile {
    std::string name;
    std::string description;
    int width = 0;  // pixels, portrait
    int height = 0;
    float dpi = 160.0f;
    // Pixels taken from each edge (top: cutout and status bar; bottom: gesture or navigation bar).
    int insetTop = 0;
    int insetBottom = 0;
    int insetLeft = 0;
    int insetRight = 0;

    // The part of the screen clear of the insets, origin bottom left.
    ScreenRect SafeArea() const;
    // Screen takes the size, density and safe area.
    void Apply() const;

    static const std::vector<DeviceProfile>& All();
    // Null when no profile has that name.
    static const DeviceProfile* Find(std::string_view name);
    // "phone, low-end, tablet", for messages.
    static std::string Names();
};

}  // namespace engine
