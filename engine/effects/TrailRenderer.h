#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/effects/Gradient.h"

namespace engine {

class Material;

// Records where its object has been, for the renderer to draw as a ribbon that fades and
// narrows with age. A new point is kept each frame the object has moved at least
// `minVertexDistance` from the last one; points older than `time` seconds are dropped. The
// points sit in a ring of fixed capacity: when it is full the oldest point makes room.
class TrailRenderer : public Behaviour {
public:
    static constexpr int DEFAULT_CAPACITY = 256;

    struct Point {
        glm::vec3 position{0.0f};  // world space
        double timeSec = 0.0;      // on the trail's clock, when recorded
    };

    // The points from oldest to newest, as a range (for loops, size, indexing).
    class PointRange {
    public:
        class Iterator {
        public:
            Iterator(const TrailRenderer* trail, int index) : trail(trail), index(index) {}
            const Point& operator*() const { return trail->PointAt(index); }
            const Point* operator->() const { return &trail->PointAt(index); }
            Iterator& operator++() {
                ++index;
                return *this;
            }
            bool operator==(const Iterator& other) const { return index == other.index; }
            bool operator!=(const Iterator& other) const { return index != other.index; }

        private:
            const TrailRenderer* trail;
            int index;
        };
        explicit PointRange(const TrailRenderer* trail) : trail(trail) {}
        Iterator begin() const { return {trail, 0}; }
        Iterator end() const { return {trail, trail->pointCount()}; }
        int size() const { return trail->pointCount(); }
        bool empty() const { return size() == 0; }
        const Point& operator[](int index) const { return trail->PointAt(index); }
        const Point& front() const { return trail->PointAt(0); }
        const Point& back() const { return trail->PointAt(size() - 1); }

    private:
        const TrailRenderer* trail;
    };

    explicit TrailRenderer(int capacity = DEFAULT_CAPACITY);
    ~TrailRenderer() override;

    // Starts recording afresh each time it becomes active, so a reused object leaves no streak.
    void OnEnable() override;
    void OnDisable() override;

    void Clear();
    // Called by the EffectsSystem once per frame.
    void Advance(float scaledDeltaSec, float unscaledDeltaSec);

    PointRange Points() const { return PointRange(this); }
    int pointCount() const { return count; }
    int capacity() const { return static_cast<int>(ring.size()); }
    // Oldest first; index must be below pointCount().
    const Point& PointAt(int index) const;

    // Seconds since the point was recorded, and that age over `time` clamped to 0..1.
    float AgeOf(const Point& point) const;
    float NormalizedAgeOf(const Point& point) const;
    // Along the trail: 0 at the newest end, 1 at the end that is `time` old.
    float WidthAt(float t) const;
    Color ColorAt(float t) const { return colorGradient.Evaluate(t); }
    void SetColors(const Color& start, const Color& end) { colorGradient = Gradient::TwoColors(start, end); }

    float time = 5.0f;  // seconds a point lives
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Gradient colorGradient;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    bool useUnscaledTime = false;
    std::shared_ptr<Material> material;

private:
    friend class EffectsSystem;

    std::vector<Point> ring;
    int first = 0;  // index of the oldest point in `ring`
    int count = 0;
    double clockSec = 0.0;
    bool registered = false;
};

}  // namespace engine
