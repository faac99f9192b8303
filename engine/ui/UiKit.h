#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;

// Where a new rectangle sits in its parent. The anchors pin a point of the parent (or, when
// they differ, stretch between two), the pivot is the rectangle's own fixed point, position
// moves the pivot from the anchors and size is added to the anchors' span.
struct RectPlace {
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f};
};

struct ImageStyle {
    Color color = Color::White();
    // Whether the image stops pointer hits reaching what lies beneath it.
    bool takesTouches = false;
};

// A label's look. Labels never take touches: the button or panel under them does.
struct LabelStyle {
    float size = 14.0f;
    Color color = Color::White();
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
};

// The small set of calls every interface in the game is built from: rectangles placed in
// their parent, images, labels and buttons, and click handlers that outlive their targets
// safely. Each returns the component it made, so the caller can keep or adjust it.
class UiKit {
public:
    static RectTransform* Rect(const std::string& name, Transform* parent, const RectPlace& place);
    // A rectangle pinned at one anchor point of its parent.
    static RectTransform* Pinned(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pivot,
                                 glm::vec2 position, glm::vec2 size);
    // Pinned at the parent's centre, about its own centre.
    static RectTransform* Centered(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size);
    // Covers the whole parent.
    static RectTransform* Stretched(const std::string& name, Transform* parent);
    // Spans the parent from anchorMin to anchorMax, about its own centre, moved by position and
    // grown by size.
    static RectTransform* Spanning(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                   glm::vec2 position, glm::vec2 size);

    // A sprite (or, without one, a plain rectangle of the colour); a sprite with a border is
    // 9-sliced.
    static Image* AddImage(GameObject* object, std::shared_ptr<Sprite> sprite, const ImageStyle& style);
    static Text* AddText(GameObject* object, std::string_view content, const LabelStyle& style);
    // A text in a rectangle of its own, centred in the parent.
    static Text* Label(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                       std::string_view content, const LabelStyle& style);
    // A button whose face is the image: it takes the touches the button answers.
    static Button* AddButton(GameObject* object, std::shared_ptr<Sprite> face, const Color& color);

    // A click handler calling a component's method, doing nothing once the component is gone.
    template <typename T>
    static std::function<void()> Call(T* component, void (T::*method)()) {
        Ref<T> target(component);
        return [target, method] {
            if (T* t = target.Get()) (t->*method)();
        };
    }
    // A click handler switching an object on or off, doing nothing once it is gone.
    static std::function<void()> SetActiveCall(GameObject* object, bool active);
};

}  // namespace engine
