/*
 * Stores a clip's keyed curves and timed events, and evaluates a list of keys at a given time. The
 * Add methods sort what they store, and Sample depends on that order because it walks the keys
 * without sorting them. Keys passed directly to Sample must therefore already be in time order.
 * The three Sample overloads share one template, with colours blended as four-component vectors.
 */
#include "engine/effects/AnimationClip.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

// These overloads turn each key type into one that can be added, subtracted and multiplied by a
// float.
glm::vec4 AsVec(const Color& c) { return c.ToVec4(); }
glm::vec3 AsVec(const glm::vec3& v) { return v; }
float AsVec(float v) { return v; }

template <typename T>
auto Interpolate(const std::vector<AnimationClip::Key<T>>& keys, float timeSec,
                 AnimationClip::Interpolation interpolation) {
    using V = decltype(AsVec(T{}));
    // An empty curve gives zero in each component, alpha included for a colour.
    if (keys.empty()) return V(0.0f);
    // Outside the keys the nearest end value holds. These two returns also answer a curve with a
    // single key, so the walk below has a key on either side of the time.
    if (timeSec <= keys.front().timeSec) return AsVec(keys.front().value);
    if (timeSec >= keys.back().timeSec) return AsVec(keys.back().value);
    // Few keys per curve: a linear walk beats a search.
    size_t i = 1;
    while (i < keys.size() && keys[i].timeSec < timeSec) ++i;
    const auto& a = keys[i - 1];
    // With keys at 0, 1, 1 and 2 s, time 1 stops at the first key of the pair, and a slightly
    // later time starts from the second, which makes the jump.
    const auto& b = keys[i];
    const float span = b.timeSec - a.timeSec;
    float t = span > 0.0f ? (timeSec - a.timeSec) / span : 1.0f;
    // Eases both ends: 0.25 becomes 0.0625 * 2.5 = 0.15625, while 0, 0.5 and 1 stay as they are.
    if (interpolation == AnimationClip::Interpolation::Smooth) t = t * t * (3.0f - 2.0f * t);
    return AsVec(a.value) + (AsVec(b.value) - AsVec(a.value)) * t;
}

// Stable and in place: keys sharing a time keep the order they were given in (a step).
template <typename T>
void SortByTime(std::vector<T>& items) {
    // An insertion sort, cheap when the items are already nearly in order. The strict comparison
    // is what keeps equal times in place.
    for (size_t i = 1; i < items.size(); ++i)
        for (size_t j = i; j > 0 && items[j].timeSec < items[j - 1].timeSec; --j) std::swap(items[j], items[j - 1]);
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length) : clipName(std::move(name)), lengthSec(length) {
    if (lengthSec <= 0.0f) {
        Log::Warning("AnimationClip '" + clipName + "': length " + std::to_string(length) +
                     " s is not positive, using 1 s");
        lengthSec = 1.0f;
    }
}

void AnimationClip::AddTransformCurve(std::string path, Property property, std::vector<Key<glm::vec3>> keys,
                                      Interpolation interpolation) {
    // The keys were taken by value, so sorting leaves the caller's list alone.
    SortByTime(keys);
    transforms.push_back({std::move(path), property, interpolation, std::move(keys)});
}

void AnimationClip::AddColorCurve(std::string path, std::vector<Key<Color>> keys, ColorSetter apply,
                                  Interpolation interpolation) {
    // Calling an empty std::function throws, so such a curve is turned away here instead of
    // failing during playback.
    if (!apply) {
        Log::Warning("AnimationClip '" + clipName + "': colour curve for '" + path + "' has no setter, ignored");
        return;
    }
    SortByTime(keys);
    colors.push_back({std::move(path), interpolation, std::move(keys), std::move(apply)});
}

void AnimationClip::AddFloatCurve(std::string path, std::vector<Key<float>> keys, FloatSetter apply,
                                  Interpolation interpolation) {
    if (!apply) {
        Log::Warning("AnimationClip '" + clipName + "': float curve for '" + path + "' has no setter, ignored");
        return;
    }
    SortByTime(keys);
    floats.push_back({std::move(path), interpolation, std::move(keys), std::move(apply)});
}

void AnimationClip::AddEvent(float timeSec, std::string methodName) {
    eventList.push_back({timeSec, std::move(methodName)});
    // The list was in order before the append, so only the new event moves, and it lands after
    // others with the same time.
    SortByTime(eventList);
}

glm::vec3 AnimationClip::Sample(const std::vector<Key<glm::vec3>>& keys, float timeSec, Interpolation interpolation) {
    return Interpolate(keys, timeSec, interpolation);
}

Color AnimationClip::Sample(const std::vector<Key<Color>>& keys, float timeSec, Interpolation interpolation) {
    const glm::vec4 v = Interpolate(keys, timeSec, interpolation);
    return {v.r, v.g, v.b, v.a};
}

float AnimationClip::Sample(const std::vector<Key<float>>& keys, float timeSec, Interpolation interpolation) {
    return Interpolate(keys, timeSec, interpolation);
}

}  // namespace engine
