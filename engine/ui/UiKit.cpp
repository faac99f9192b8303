/*
 * Creates interface objects in code, with no state kept between calls. The rectangle helpers each
 * fill in a RectPlace and hand it to Rect, which creates the game object and applies the
 * placement. The Add helpers work on an object that already exists and put a graphic or a button
 * on it. Label joins the two halves: a centred rectangle first, then a text on its object.
 */
#include "engine/ui/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* UiKit::Rect(const std::string& name, Transform* parent, const RectPlace& place) {
    RectTransform* rect = RectTransform::Of(GameObject::Create(name, parent));
    rect->SetAnchors(place.anchorMin, place.anchorMax);
    rect->SetPivot(place.pivot);
    rect->SetAnchoredPosition(place.position);
    rect->SetSizeDelta(place.size);
    return rect;
}

RectTransform* UiKit::Pinned(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pivot,
                             glm::vec2 position, glm::vec2 size) {
    // Equal anchors span nothing, so size is the rectangle's whole size. With anchor x 1, pivot x
    // 1, position x -10 and size x 50, it reaches from 60 to 10 units left of the parent's right
    // edge.
    return Rect(name, parent, {anchor, anchor, pivot, position, size});
}

RectTransform* UiKit::Centered(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size) {
    return Rect(name, parent, {.position = position, .size = size});
}

RectTransform* UiKit::Stretched(const std::string& name, Transform* parent) {
    // The size has to be zeroed here: the default of 100 would be added to the span, making a
    // child of a 300 wide parent 400 wide.
    return Rect(name, parent, {.anchorMin = {0.0f, 0.0f}, .anchorMax = {1.0f, 1.0f}, .size = {0.0f, 0.0f}});
}

RectTransform* UiKit::Spanning(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                               glm::vec2 position, glm::vec2 size) {
    return Rect(name, parent, {.anchorMin = anchorMin, .anchorMax = anchorMax, .position = position, .size = size});
}

Image* UiKit::AddImage(GameObject* object, std::shared_ptr<Sprite> sprite, const ImageStyle& style) {
    auto* image = object->AddComponent<Image>();
    // Asked before the sprite is moved away on the next line; afterwards the pointer is null and
    // even a bordered sprite would come out Simple.
    const bool sliced = sprite && sprite->hasBorder();
    image->SetSprite(std::move(sprite));
    image->SetType(sliced ? Image::Type::Sliced : Image::Type::Simple);
    image->SetColor(style.color);
    image->SetRaycastTarget(style.takesTouches);
    return image;
}

Text* UiKit::AddText(GameObject* object, std::string_view content, const LabelStyle& style) {
    auto* text = object->AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(style.size);
    text->SetColor(style.color);
    text->SetBold(style.bold);
    text->SetAlignment(style.alignment);
    text->SetWrap(style.wrap);
    text->SetRaycastTarget(false);
    return text;
}

Text* UiKit::Label(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                   std::string_view content, const LabelStyle& style) {
    return AddText(Centered(name, parent, position, size)->gameObject(), content, style);
}

Button* UiKit::AddButton(GameObject* object, std::shared_ptr<Sprite> face, const Color& color) {
    // Touches are off by default in ImageStyle, so the face has to turn them on.
    AddImage(object, std::move(face), {.color = color, .takesTouches = true});
    return object->AddComponent<Button>();
}

std::function<void()> UiKit::SetActiveCall(GameObject* object, bool active) {
    Ref<GameObject> target(object);
    return [target, active] {
        if (GameObject* g = target.Get()) g->SetActive(active);
    };
}

}  // namespace engine
