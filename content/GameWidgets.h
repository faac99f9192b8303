#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "content/UiArt.h"
#include "engine/core/Color.h"
#include "engine/ui/UiKit.h"

namespace engine {
class Button;
class GameObject;
class PanelEntrance;
class Sprite;
class Text;
class Transform;
}  // namespace engine

namespace content {

// The Game scene's own controls, in its colours and art, built from the UI kit: veils, cards,
// pill and round buttons, the settings toggles and the coin counter. Texts given a string
// table key are bound to it (TableText).
class GameWidgets {
public:
    static constexpr engine::Color INK{0.17f, 0.16f, 0.3f, 1.0f};
    static constexpr engine::Color SOFT_INK{0.45f, 0.45f, 0.58f, 1.0f};
    static constexpr engine::Color CARD{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color ACCENT{1.0f, 0.36f, 0.47f, 1.0f};
    static constexpr engine::Color GREEN{0.2f, 0.76f, 0.44f, 1.0f};
    static constexpr engine::Color ORANGE{1.0f, 0.58f, 0.16f, 1.0f};
    static constexpr engine::Color BLUE{0.26f, 0.56f, 0.98f, 1.0f};
    static constexpr engine::Color PURPLE{0.56f, 0.36f, 0.95f, 1.0f};
    static constexpr engine::Color GOLD{1.0f, 0.79f, 0.2f, 1.0f};
    static constexpr engine::Color GREY{0.6f, 0.62f, 0.72f, 1.0f};
    static constexpr engine::Color RED{0.92f, 0.3f, 0.32f, 1.0f};
    static constexpr engine::Color SHADE{0.05f, 0.04f, 0.12f, 1.0f};
    static constexpr engine::Color OFF_DISC{0.8f, 0.81f, 0.87f, 1.0f};
    static constexpr engine::Color OFF_INK{0.5f, 0.52f, 0.61f, 1.0f};

    // The advert banner's strip at the foot of the screen, kept clear of the menu's buttons.
    static constexpr float BOTTOM_CLEAR = 190.0f;

    // The scene's labels: bold, on one line, centred.
    static engine::LabelStyle Bold(float size, const engine::Color& color);

    // A bold label centred in its parent, localized when `key` is given.
    static engine::Text* Label(const std::string& name, engine::Transform* parent, glm::vec2 position, glm::vec2 size,
                               const std::string& content, float fontSize, const engine::Color& color,
                               const std::string& key = "");

    // A dark veil over the whole screen that takes every touch beneath a panel.
    static engine::GameObject* Veil(const std::string& name, engine::Transform* parent, float alpha);
    // A rounded card with a soft shadow under it; it takes the touches that land on it. The
    // two lie together in "<name>Pop", the card's parent.
    static engine::Transform* Card(const std::string& name, engine::Transform* parent, glm::vec2 position,
                                   glm::vec2 size, const engine::Color& color = CARD);
    // The dialog's way in and out: `panel` is its veil, `card` one made by Card.
    static engine::PanelEntrance* Enters(engine::GameObject* panel, engine::Transform* card, float delaySec = 0.0f);
    // The button closes the dialog the way dialogs leave.
    static void Closes(engine::Button* button, engine::PanelEntrance* entrance);

    struct Pill {
        engine::Color color{};
        std::optional<UiArt::Icon> icon{};  // at the left of the text, or centred without one
        std::string text{};
        float fontSize = 0.0f;
        std::string key{};  // the text's string table key, if it has one
    };
    // A pill button, pinned at `anchor` of its parent.
    static engine::Button* PillButton(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                                      glm::vec2 position, glm::vec2 size, const Pill& pill);
    // A round button showing one icon.
    static engine::Button* RoundButton(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                                       glm::vec2 position, float diameter, const engine::Color& color, UiArt::Icon icon,
                                       const engine::Color& iconColor = engine::Color::White());
    // A settings toggle pinned at the foot of its parent: the button's own image is its face
    // (the toggles swap the picture).
    static engine::Button* ToggleButton(const std::string& name, engine::Transform* parent, glm::vec2 position,
                                        const std::shared_ptr<engine::Sprite>& face);
    // A toggle's face: on, a blue disc with a white icon; off, a pale grey disc with the
    // struck-through icon in grey.
    static std::shared_ptr<engine::Sprite> ToggleFace(UiArt::Icon icon, bool on);
    // A dark pill with a coin and the balance.
    struct Counter {
        engine::Text* text = nullptr;
        engine::GameObject* icon = nullptr;
    };
    static Counter CoinCounter(const std::string& name, engine::Transform* parent, glm::vec2 anchor, glm::vec2 pivot,
                               glm::vec2 position);
};

}  // namespace content
