#pragma once

#include <optional>
#include <string_view>

#include "tween/Ease.h"

namespace tween {

// One value of a move-to's named parameters: a number ("x", "y", "time") or an ease,
// given as the curve itself or by name ("easetype": "linear"). Text is viewed, not copied:
// it lives as long as the call it is passed to.
class TweenParam {
public:
    TweenParam(float value) : kind(Kind::Number), number(value) {}
    TweenParam(double value) : kind(Kind::Number), number(static_cast<float>(value)) {}
    TweenParam(int value) : kind(Kind::Number), number(static_cast<float>(value)) {}
    TweenParam(Ease value) : kind(Kind::Curve), ease(value) {}
    TweenParam(std::string_view value) : kind(Kind::Text), textValue(value) {}
    TweenParam(const char* value) : kind(Kind::Text), textValue(value ? value : "") {}

    std::optional<float> AsNumber() const;
    // An ease given as such or by a name EaseFromName knows.
    std::optional<Ease> AsEase() const;
    // The text as given; empty for numbers and eases.
    std::string_view text() const { return textValue; }

private:
    enum class Kind { Number, Text, Curve };

    Kind kind;
    float number = 0.0f;
    Ease ease = Ease::Linear;
    std::string_view textValue;
};

}  // namespace tween
