#pragma once

#include <memory>

#include "engine/core/Color.h"

namespace engine {
class Sprite;
}

namespace content {

// The Game scene's UI pictures, drawn in code once per process: white shapes on a clear
// background that the images tint. Panels and pills are 9-sliced so they stretch cleanly.
class UiArt {
public:
    enum class Icon {
        Pause,
        Play,
        Settings,
        SoundOn,
        SoundOff,
        MusicOn,
        MusicOff,
        VibrationOn,
        VibrationOff,
        Shop,
        Home,
        Video,
        Star,
        Share,
        Plus,
        Close,
        Retry,
        Gift,
        Globe,
        // A hand with its finger up, and the same shape grown a little, drawn behind it as an outline.
        Finger,
        FingerOutline,
        // A thin circle: a touch leaving the screen.
        TouchRing,
    };

    // A rounded rectangle with a 48-pixel corner, 9-sliced.
    static std::shared_ptr<engine::Sprite> Panel();
    // A fully rounded pill end (radius 64), 9-sliced, for buttons.
    static std::shared_ptr<engine::Sprite> Pill();
    static std::shared_ptr<engine::Sprite> Circle();
    // A soft round glow, opaque in the middle and fading out.
    static std::shared_ptr<engine::Sprite> Glow();
    static std::shared_ptr<engine::Sprite> IconSprite(Icon icon);
    // The icon drawn at 60 % of the picture, for buttons whose whole round area is the image.
    static std::shared_ptr<engine::Sprite> PaddedIcon(Icon icon);
    // A round badge in its own colours (shown untinted): a `disc` with the padded icon on it
    // in `ink`. Made once per icon and colours.
    static std::shared_ptr<engine::Sprite> Badge(Icon icon, const engine::Color& disc, const engine::Color& ink);
};

}  // namespace content
