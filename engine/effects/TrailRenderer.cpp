/*
 * Records an object's path as timed points in a ring buffer of fixed size. Each advance moves the
 * trail's clock, drops expired points from the old end and then, if emitting, adds the current
 * position at the new end once the object has moved far enough. `first` and `count` alone define
 * the live points, so Clear resets them and leaves the ring's contents in place.
 */
#include "engine/effects/TrailRenderer.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/effects/EffectsSystem.h"

namespace engine {

TrailRenderer::TrailRenderer(int capacity) : ring(static_cast<size_t>(std::max(2, capacity))) {}

TrailRenderer::~TrailRenderer() {
    if (registered) EffectsSystem::Get().Unregister(this);
}

void TrailRenderer::OnEnable() {
    // Points kept from before would join the old place to the new one.
    Clear();
    EffectsSystem::Ensure().Register(this);
}

void TrailRenderer::OnDisable() { EffectsSystem::Get().Unregister(this); }

void TrailRenderer::Clear() {
    first = 0;
    count = 0;
}

const TrailRenderer::Point& TrailRenderer::PointAt(int index) const {
    const int size = static_cast<int>(ring.size());
    if (index < 0 || index >= count) {
        Log::Error("TrailRenderer on '" + name() + "': point " + std::to_string(index) + " of " +
                   std::to_string(count) + " asked for");
        static const Point none{};
        return none;
    }
    // Index 0 is the oldest point; with 4 slots and `first` at 3, index 2 wraps to slot 1.
    return ring[static_cast<size_t>((first + index) % size)];
}

float TrailRenderer::AgeOf(const Point& point) const { return static_cast<float>(clockSec - point.timeSec); }

float TrailRenderer::NormalizedAgeOf(const Point& point) const {
    if (time <= 0.0f) return 1.0f;
    return std::clamp(AgeOf(point) / time, 0.0f, 1.0f);
}

float TrailRenderer::WidthAt(float t) const {
    const float along = std::clamp(t, 0.0f, 1.0f);
    return startWidth + (endWidth - startWidth) * along;
}

void TrailRenderer::Advance(float scaledDeltaSec, float unscaledDeltaSec) {
    clockSec += useUnscaledTime ? unscaledDeltaSec : scaledDeltaSec;
    const int size = static_cast<int>(ring.size());
    // Points lie in time order, so the first one young enough ends the search. This runs before
    // the emitting test, so a trail that no longer emits still shrinks away.
    while (count > 0 && AgeOf(ring[static_cast<size_t>(first)]) >= time) {
        first = (first + 1) % size;
        --count;
    }
    if (!emitting) return;
    const glm::vec3 here = transform()->position();
    if (count > 0 && glm::distance(PointAt(count - 1).position, here) < minVertexDistance) return;
    // A full ring gives up its oldest point early, so the tail shortens and the head keeps up with
    // the object.
    if (count == size) {
        first = (first + 1) % size;
        --count;
    }
    ring[static_cast<size_t>((first + count) % size)] = Point{here, clockSec};
    ++count;
}

}  // namespace engine
