#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class GameObject;
class Image;
class Sprite;
class Text;

// A control that shows its chosen option in a caption and, when clicked, opens a list of
// every option over everything else; choosing one closes the list and sets the value, and a
// press outside closes it unchanged. Setting value to a different option raises
// onValueChanged once with the new index; SetValueWithoutNotify does not.
// The open list is its own root object "Dropdown List" with a canvas at sorting order 30000:
// a full-screen "Blocker" button and one button per option named "Item I: TEXT" with an
// "Item Label" text and, for options with a sprite, an "Item Image".
class Dropdown : public Selectable {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    // The list closes when the control does.
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick() override;

    Event<int> onValueChanged;

    const std::vector<OptionData>& options() const { return optionList; }
    void SetOptions(std::vector<OptionData> value);
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);

    int value() const { return current; }
    // Clamped into the option list; raises onValueChanged when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    Text* captionText() const { return caption.Get(); }
    void SetCaptionText(Text* text) { caption = text; }
    Image* captionImage() const { return captionImageRef.Get(); }
    void SetCaptionImage(Image* image) { captionImageRef = image; }
    // Shows the current option's text and sprite in the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(list); }
    GameObject* listObject() const { return list.Get(); }

    static constexpr int LIST_SORTING_ORDER = 30000;

private:
    int Clamp(int index) const;
    void Choose(int index);

    std::vector<OptionData> optionList;
    int current = 0;
    Ref<Text> caption;
    Ref<Image> captionImageRef;
    Ref<GameObject> list;
};

}  // namespace engine
