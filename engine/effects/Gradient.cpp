/*
 * Looks up colour and alpha in two separate key lists and joins the results into one colour.
 * SetKeys takes the lists over and sorts them, and Blend depends on that order: it reads the ends
 * as the earliest and latest key and stops at the first key not before the asked time.
 */
#include "engine/effects/Gradient.h"

#include <glm/vec3.hpp>
#include <utility>

namespace engine {

namespace {

template <typename Key, typename Value, typename Get>
Value Blend(const std::vector<Key>& keys, float time, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // Time lies strictly between the end keys here, so the first key at or after it closes the
    // segment: keys at 0.2 and 0.6 asked at 0.3 give t = 0.25. Where two inner keys share a time,
    // that exact time yields the earlier one and later times blend from the second.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        const float span = b.time - a.time;
        const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
        return get(a) + (get(b) - get(a)) * t;
    }
    return get(keys.back());
}

// Stable and in place: keys sharing a time keep the order they were given in (a hard edge).
template <typename Key>
void SortByTime(std::vector<Key>& keys) {
    for (size_t i = 1; i < keys.size(); ++i)
        for (size_t j = i; j > 0 && keys[j].time < keys[j - 1].time; --j) std::swap(keys[j], keys[j - 1]);
}

}  // namespace

Gradient Gradient::TwoColors(const Color& from, const Color& to) {
    Gradient g;
    g.SetKeys({{0.0f, from}, {1.0f, to}}, {{0.0f, from.a}, {1.0f, to.a}});
    return g;
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    colors = std::move(colorKeys);
    alphas = std::move(alphaKeys);
    SortByTime(colors);
    SortByTime(alphas);
}

Color Gradient::Evaluate(float time) const {
    const glm::vec3 rgb = Blend(colors, time, glm::vec3(1.0f),
                                [](const ColorKey& k) { return glm::vec3(k.color.r, k.color.g, k.color.b); });
    const float alpha = Blend(alphas, time, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb.r, rgb.g, rgb.b, alpha};
}

}  // namespace engine
