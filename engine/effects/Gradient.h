#pragma once

#include <vector>

#include "engine/core/Color.h"

namespace engine {

// Colour and alpha keyed separately over 0..1, blended linearly between keys; before the
// first key and after the last the end keys hold. Evaluation allocates nothing.
class Gradient {
public:
    struct ColorKey {
        float time = 0.0f;
        Color color = Color::White();  // alpha ignored
    };
    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
    };

    // Opaque white.
    Gradient() = default;
    // From `from` at 0 to `to` at 1, alpha included.
    static Gradient TwoColors(const Color& from, const Color& to);

    // Keys are sorted by time here; an empty list means white (colour) or opaque (alpha).
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    const std::vector<ColorKey>& colorKeys() const { return colors; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphas; }

    Color Evaluate(float time) const;

private:
    std::vector<ColorKey> colors;
    std::vector<AlphaKey> alphas;
};

}  // namespace engine
