#pragma once

#include <optional>
#include <string_view>

namespace tween {

// Named ease curves: f(p) maps the time fraction p in 0..1 to the value fraction.
// Every curve gives f(0) = 0 and f(1) = 1; Back and Elastic leave 0..1 in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int EASE_COUNT = static_cast<int>(Ease::InOutBounce) + 1;

// Pure; p outside 0..1 (or NaN) is clamped into it.
float Evaluate(Ease ease, float p);

// "Linear", "InBack", ... as the enumerator is spelled.
std::string_view EaseName(Ease ease);

// "linear", "easeInBack", "EaseOutBounce", "InBack": case-insensitive, "ease" prefix optional,
// '_' and '-' ignored. Empty when the name is none of the curves.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace tween
