/*
 * Keeps an option list with a chosen index and builds the pop-up list from scratch each time it
 * opens. Show creates a separate root object with its own canvas, a full-screen blocker and one
 * button per option; their click callbacks lead back to Hide or Choose. The handle to that root is
 * what tells open from closed. The index is clamped whenever options are replaced or a value is
 * set, so RefreshShownValue can index the list after checking only that it is not empty.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The search starts at the object itself and passes over nested canvases, which do not count as
// roots.
const Canvas* RootCanvasOf(const GameObject* object) {
    for (const Transform* t = object->transform(); t; t = t->parent()) {
        const Canvas* canvas = t->gameObject()->GetComponent<Canvas>();
        if (canvas && canvas->IsRootCanvas()) return canvas;
    }
    return nullptr;
}

RectTransform* MakeRect(const std::string& name, GameObject* parent) {
    GameObject* g = GameObject::Create(name, parent->transform());
    return g->AddComponent<RectTransform>();
}

}  // namespace

void Dropdown::OnDisable() {
    // The list is a root object of its own, not a child, so it has to be closed explicitly.
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::OnPointerClick() {
    if (IsExpanded())
        Hide();
    else
        Show();
}

int Dropdown::Clamp(int index) const {
    // Without this the upper bound would be -1, below the lower one, which std::clamp does not
    // allow.
    if (optionList.empty()) return 0;
    return std::clamp(index, 0, static_cast<int>(optionList.size()) - 1);
}

void Dropdown::SetOptions(std::vector<OptionData> value) {
    optionList = std::move(value);
    // A shorter list can move the value without raising onValueChanged: with index 4 chosen, a
    // switch to three options leaves index 2.
    current = Clamp(current);
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    optionList.clear();
    current = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) optionList.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    optionList.insert(optionList.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::SetValue(int index) {
    const int clamped = Clamp(index);
    if (clamped == current) return;
    current = clamped;
    RefreshShownValue();
    onValueChanged.Raise(current);
}

void Dropdown::SetValueWithoutNotify(int index) {
    current = Clamp(index);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    const OptionData* option = optionList.empty() ? nullptr : &optionList[current];
    if (Text* text = caption.Get()) text->SetText(option ? option->text : std::string());
    if (Image* image = captionImageRef.Get()) {
        const bool hasSprite = option && option->image;
        image->SetSprite(hasSprite ? option->image : nullptr);
        image->SetEnabled(hasSprite);
    }
}

void Dropdown::Choose(int index) {
    // Closed first, so listeners of onValueChanged already find IsExpanded false.
    Hide();
    SetValue(index);
}

void Dropdown::Hide() {
    if (GameObject* root = list.Get()) Object::Destroy(root);
    // Emptying the handle makes IsExpanded false at once, whenever Destroy takes the object away.
    list.Reset();
}

void Dropdown::Show() {
    if (IsExpanded() || optionList.empty()) return;
    const Canvas* owner = RootCanvasOf(gameObject());
    if (!owner) {
        Log::Warning("Dropdown " + gameObject()->name() + ": not under an active canvas; the list cannot open");
        return;
    }
    const Rect own = RectTransform::PlacementOf(gameObject()).OnScreen();
    if (own.height <= 0.0f || own.width <= 0.0f) return;

    GameObject* root = GameObject::Create("Dropdown List");
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->SetScaleMode(owner->scaleMode());
    canvas->SetReferenceResolution(owner->referenceResolution());
    canvas->SetMatchWidthOrHeight(owner->matchWidthOrHeight());
    canvas->SetSortingOrder(LIST_SORTING_ORDER);
    // Pixels per unit of the list's canvas. The control's rectangle is measured in screen pixels,
    // so each size and position below is divided by this.
    const float listFactor = canvas->scaleFactor();
    list = root;
    // The callbacks belong to the list, not to the control, so they hold a handle they can test
    // instead of a bare this.
    Ref<Dropdown> self(this);

    // Made before the content, so it is drawn under the items and raycasts, which try the last
    // child first, reach it only where no item is hit. Its image is clear but still gives the
    // pointer something to hit.
    RectTransform* blocker = MakeRect("Blocker", root);
    blocker->StretchToParent();
    blocker->gameObject()->AddComponent<Image>()->SetColor(Color::Clear());
    blocker->gameObject()->AddComponent<Button>()->onClick.Add([self] {
        if (self) self->Hide();
    });

    // Items are as tall and wide as the control, below it, or above it where the screen ends.
    const int count = static_cast<int>(optionList.size());
    const float itemHeight = own.height / listFactor;
    const float width = own.width / listFactor;
    // Screen y grows upwards, so own.y is the control's lower edge and also the room below it.
    // With own.y 600, height 80, factor 2 and 10 options, the items need 400 units but only 300
    // are free, so the top goes to 340 + 400 = 740 and the list ends at the control's upper edge.
    float top = own.y / listFactor;
    if (count * itemHeight > top) top = (own.y + own.height) / listFactor + count * itemHeight;

    RectTransform* content = MakeRect("Content", root);
    // Anchored to the canvas's lower-left corner with a top-left pivot, so the anchored position
    // is simply the list's top-left corner in canvas units.
    content->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    content->SetPivot({0.0f, 1.0f});
    content->SetAnchoredPosition({own.x / listFactor, top});
    content->SetSizeDelta({width, count * itemHeight});
    content->gameObject()->AddComponent<Image>();

    const Text* captionLabel = caption.Get();
    const float padding = itemHeight * 0.2f;
    for (int i = 0; i < count; ++i) {
        const OptionData& option = optionList[i];
        RectTransform* item = MakeRect("Item " + std::to_string(i) + ": " + option.text, content->gameObject());
        // Stretched along the content's top edge: the zero width delta below means full width, and
        // item i hangs i item heights down.
        item->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        item->SetPivot({0.5f, 1.0f});
        item->SetAnchoredPosition({0.0f, -i * itemHeight});
        item->SetSizeDelta({0.0f, itemHeight});
        Image* background = item->gameObject()->AddComponent<Image>();
        background->SetColor(i == current ? Color{0.85f, 0.85f, 0.85f, 1.0f} : Color::White());
        item->gameObject()->AddComponent<Button>()->onClick.Add([self, i] {
            if (self) self->Choose(i);
        });

        float labelLeft = padding;
        if (option.image) {
            RectTransform* icon = MakeRect("Item Image", item->gameObject());
            icon->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
            icon->SetPivot({0.0f, 0.5f});
            icon->SetAnchoredPosition({padding, 0.0f});
            icon->SetSizeDelta({itemHeight * 0.8f, itemHeight * 0.8f});
            Image* image = icon->gameObject()->AddComponent<Image>();
            image->SetSprite(option.image);
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            labelLeft += itemHeight * 0.8f + padding;
        }
        RectTransform* labelRect = MakeRect("Item Label", item->gameObject());
        labelRect->StretchToParent();
        // Shrinking by labelLeft and shifting by half of it moves only the left edge, given a
        // centred pivot. With an item height of 100 and an icon, labelLeft is 20 + 80 + 20 = 120,
        // so the label is 120 narrower and its centre moves right by 60.
        labelRect->SetSizeDelta({-labelLeft, 0.0f});
        labelRect->SetAnchoredPosition({labelLeft * 0.5f, 0.0f});
        Text* label = labelRect->gameObject()->AddComponent<Text>();
        label->SetText(option.text);
        label->SetAlignment(TextAnchor::MiddleLeft);
        label->SetRaycastTarget(false);
        // Labels copy the caption's look; without a caption they are black at half the item
        // height.
        label->SetColor(captionLabel ? captionLabel->color() : Color::Black());
        label->SetFontSize(captionLabel ? captionLabel->fontSize() : itemHeight * 0.5f);
        if (captionLabel) label->SetFontStyle(captionLabel->fontStyle());
    }
}

}  // namespace engine
