/*
 * Reads a parameter as a number or an ease; a type that does not fit gives an empty result.
 */
#include "tween/TweenParam.h"

namespace tween {

std::optional<float> TweenParam::AsNumber() const {
    if (kind == Kind::Number) return number;
    return std::nullopt;
}

std::optional<Ease> TweenParam::AsEase() const {
    if (kind == Kind::Curve) return ease;
    if (kind == Kind::Text) return EaseFromName(textValue);
    return std::nullopt;
}

}  // namespace tween
