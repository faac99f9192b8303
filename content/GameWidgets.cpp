/*
 * Builds the scene's controls by composing UiKit rectangles, images and buttons with sprites from
 * UiArt. The functions keep no state: each creates its objects under the given parent and returns
 * the piece the caller will go on using. A dialog is made in steps, Veil first, then Card on it,
 * then Enters with both, and Closes ties a button to the entrance that Enters returned.
 */
#include "content/GameWidgets.h"

#include "content/ShopContent.h"
#include "content/TableText.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelEntrance.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

using namespace engine;

LabelStyle GameWidgets::Bold(float size, const Color& color) {
    return {.size = size, .color = color, .bold = true, .wrap = false};
}

Text* GameWidgets::Label(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                         const std::string& content, float fontSize, const Color& color, const std::string& key) {
    Text* text = UiKit::Label(name, parent, position, size, content, Bold(fontSize, color));
    // With an empty key the text keeps the content passed in.
    if (!key.empty()) TableText::Localize(text, key);
    return text;
}

GameObject* GameWidgets::Veil(const std::string& name, Transform* parent, float alpha) {
    GameObject* veil = UiKit::Stretched(name, parent)->gameObject();
    Image* shade = veil->AddComponent<Image>();
    // Only the red, green and blue of SHADE are used; its own alpha of 1 gives way to the
    // caller's.
    shade->SetColor(Color(SHADE.r, SHADE.g, SHADE.b, alpha));
    // Drawn under the camera cutout and the bars too, while the panel keeps out of them.
    shade->SetCoversScreen(true);
    return veil;
}

// Returns the inner card, not the pair, so content is laid out against the card. Code that moves
// the dialog has to go through the card's parent.
Transform* GameWidgets::Card(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size,
                             const Color& color) {
    // The card and its shadow move as one (a dialog's entrance scales and slides the pair).
    RectTransform* pair = UiKit::Centered(name + "Pop", parent, position, size);
    // Made before the card so that the card is drawn over it; being the same size and 14 units
    // lower, it shows only as a strip along the bottom.
    RectTransform* shadow = UiKit::Centered(name + "Shadow", pair->transform(), {0.0f, -14.0f}, size);
    UiKit::AddImage(shadow->gameObject(), UiArt::Panel(), {.color = Color(0.0f, 0.0f, 0.0f, 0.22f)});
    RectTransform* card = UiKit::Centered(name, pair->transform(), {0.0f, 0.0f}, size);
    UiKit::AddImage(card->gameObject(), UiArt::Panel(), {.color = color, .takesTouches = true});
    return card->transform();
}

PanelEntrance* GameWidgets::Enters(GameObject* panel, Transform* card, float delaySec) {
    // The parent is the pair made by Card, so the shadow moves too; a card parented any other way
    // would animate its whole container.
    return PanelEntrance::Attach(panel, card ? card->parent() : nullptr, delaySec);
}

void GameWidgets::Closes(Button* button, PanelEntrance* entrance) {
    // The handler holds a Ref, not a raw pointer, and resolves it on each click, so a click after
    // the entrance is gone does nothing.
    button->onClick.Add([self = Ref<PanelEntrance>(entrance)] {
        if (PanelEntrance* e = self.Get()) e->Close();
    });
}

Button* GameWidgets::PillButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, const Pill& pill) {
    RectTransform* rect = UiKit::Pinned(name, parent, anchor, {0.5f, 0.5f}, position, size);
    Button* button = UiKit::AddButton(rect->gameObject(), UiArt::Pill(), pill.color);
    const float iconSize = size.y * 0.5f;
    // The label keeps clear of the pill's round ends and of the icon, so a long text shrinks
    // (or is cut) rather than running under the icon.
    const float edge = size.y * 0.3f;
    // For a 400 x 120 pill without an icon, edge is 36 and the text runs from -164 to 164. With
    // one, the 60 wide icon is centred at -134 and the text starts at -134 + 30 + 16 = -88.
    float textLeft = -size.x * 0.5f + edge;
    if (pill.icon) {
        float iconX = 0.0f;
        if (!pill.text.empty()) {
            iconX = -size.x * 0.5f + size.y * 0.55f;
            textLeft = iconX + iconSize * 0.5f + 16.0f;
        }
        UiKit::AddImage(
            UiKit::Centered(name + "Icon", rect->transform(), {iconX, 0.0f}, {iconSize, iconSize})->gameObject(),
            UiArt::IconSprite(*pill.icon), {});
    }
    // Beside an icon the label's width comes to size.x - 1.1 * size.y - 16, 252 in the 400 x 120
    // case, so a pill must be wider than 1.1 times its height plus 16.
    const float textRight = size.x * 0.5f - edge;
    if (!pill.text.empty())
        Label(name + "Label", rect->transform(), {(textLeft + textRight) * 0.5f, 0.0f}, {textRight - textLeft, size.y},
              pill.text, pill.fontSize, Color::White(), pill.key);
    return button;
}

Button* GameWidgets::RoundButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position,
                                 float diameter, const Color& color, UiArt::Icon icon, const Color& iconColor) {
    RectTransform* rect = UiKit::Pinned(name, parent, anchor, {0.5f, 0.5f}, position, {diameter, diameter});
    Button* button = UiKit::AddButton(rect->gameObject(), UiArt::Circle(), color);
    UiKit::AddImage(
        UiKit::Centered(name + "Icon", rect->transform(), {0.0f, 0.0f}, {diameter * 0.56f, diameter * 0.56f})
            ->gameObject(),
        UiArt::IconSprite(icon), {.color = iconColor});
    return button;
}

Button* GameWidgets::ToggleButton(const std::string& name, Transform* parent, glm::vec2 position,
                                  const std::shared_ptr<Sprite>& face) {
    RectTransform* rect = UiKit::Pinned(name, parent, {0.5f, 0.0f}, {0.5f, 0.5f}, position, {120.0f, 120.0f});
    // White leaves the face's own colours untinted, since the on and off colours are already in
    // the sprite.
    return UiKit::AddButton(rect->gameObject(), face, Color::White());
}

std::shared_ptr<Sprite> GameWidgets::ToggleFace(UiArt::Icon icon, bool on) {
    return on ? UiArt::Badge(icon, BLUE, Color::White()) : UiArt::Badge(icon, OFF_DISC, OFF_INK);
}

GameWidgets::Counter GameWidgets::CoinCounter(const std::string& name, Transform* parent, glm::vec2 anchor,
                                              glm::vec2 pivot, glm::vec2 position) {
    // At 104 high the round end has a radius of 52, which is where the icon is centred. The icon
    // covers 14 to 90 from the left edge and the text box 90 to 290, so they meet without
    // overlapping.
    RectTransform* bar = UiKit::Pinned(name, parent, anchor, pivot, position, {300.0f, 104.0f});
    UiKit::AddImage(bar->gameObject(), UiArt::Pill(), {.color = Color(0.0f, 0.0f, 0.0f, 0.35f)});
    // Pivoted at its centre, so that a landing coin's pop grows it about the middle.
    GameObject* icon =
        UiKit::Pinned(name + "Icon", bar->transform(), {0.0f, 0.5f}, {0.5f, 0.5f}, {52.0f, 0.0f}, {76.0f, 76.0f})
            ->gameObject();
    UiKit::AddImage(icon, CoinSprite(), {});
    Text* text =
        UiKit::AddText(UiKit::Centered(name + "Text", bar->transform(), {40.0f, 0.0f}, {200.0f, 100.0f})->gameObject(),
                       "0", Bold(58.0f, Color::White()));
    // The text shows "0" until the caller writes the balance into it.
    return {text, icon};
}

}  // namespace content
