#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class GameObject;

// Keyframed values over time for an object or its named children, plus events that call a
// method by name at a point of the clip. Content builds clips in code and shares them
// between animators; a clip is never changed while it plays. Between keys values blend
// linearly or by smooth-step; before the first key and after the last the end keys hold.
class AnimationClip {
public:
    enum class Property { LocalPosition, LocalScale, LocalEulerAngles };
    enum class Interpolation { Linear, Smooth };

    template <typename T>
    struct Key {
        float timeSec = 0.0f;
        T value{};
    };
    using ColorSetter = std::function<void(GameObject&, const Color&)>;
    using FloatSetter = std::function<void(GameObject&, float)>;

    // `path` names a child by '/'-separated names below the animated object; empty is the object itself.
    struct TransformCurve {
        std::string path;
        Property property = Property::LocalPosition;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key<glm::vec3>> keys;
    };
    // Colours and single values reach their target through a setter, so any component can be
    // animated (a renderer's colour, an image's alpha) without the clip knowing its type.
    struct ColorCurve {
        std::string path;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key<Color>> keys;
        ColorSetter apply;
    };
    struct FloatCurve {
        std::string path;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<Key<float>> keys;
        FloatSetter apply;
    };
    struct Event {
        float timeSec = 0.0f;
        std::string methodName;
    };

    AnimationClip(std::string name, float lengthSec);

    void AddTransformCurve(std::string path, Property property, std::vector<Key<glm::vec3>> keys,
                           Interpolation interpolation = Interpolation::Linear);
    void AddColorCurve(std::string path, std::vector<Key<Color>> keys, ColorSetter apply,
                       Interpolation interpolation = Interpolation::Linear);
    void AddFloatCurve(std::string path, std::vector<Key<float>> keys, FloatSetter apply,
                       Interpolation interpolation = Interpolation::Linear);
    // Calls `gameObject()->SendMessage(methodName)` on the animated object when playback passes `timeSec`.
    void AddEvent(float timeSec, std::string methodName);

    const std::string& name() const { return clipName; }
    float length() const { return lengthSec; }
    const std::vector<TransformCurve>& transformCurves() const { return transforms; }
    const std::vector<ColorCurve>& colorCurves() const { return colors; }
    const std::vector<FloatCurve>& floatCurves() const { return floats; }
    const std::vector<Event>& events() const { return eventList; }
    // Curves of every kind, in the order transform, colour, float: the animator binds one target each.
    int curveCount() const { return static_cast<int>(transforms.size() + colors.size() + floats.size()); }

    static glm::vec3 Sample(const std::vector<Key<glm::vec3>>& keys, float timeSec, Interpolation interpolation);
    static Color Sample(const std::vector<Key<Color>>& keys, float timeSec, Interpolation interpolation);
    static float Sample(const std::vector<Key<float>>& keys, float timeSec, Interpolation interpolation);

private:
    std::string clipName;
    float lengthSec;
    std::vector<TransformCurve> transforms;
    std::vector<ColorCurve> colors;
    std::vector<FloatCurve> floats;
    std::vector<Event> eventList;
};

}  // namespace engine
