/*
 * Builds a modal panel from code and reports which button was pressed. Show creates the backdrop,
 * the panel with its texts, and one button per choice, then returns at once; the answer arrives
 * later through the callback. The button handlers share one flag and one callback, which live as
 * long as a handler holds them.
 */
#include "sdk/StandInOverlay.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelEntrance.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"

namespace sdk {

using namespace engine;

GameObject* StandInOverlay::Show(const std::string& objectName, const std::string& title, const std::string& text,
                                 const std::vector<Choice>& choices, std::function<void(int)> onChoice) {
    GameObject* root = GameObject::Create(objectName);
    Canvas* canvas = root->AddComponent<Canvas>();
    // 32000 lies above the 31000 of ShareSheet's notice.
    canvas->SetSortingOrder(SORTING_ORDER);

    RectTransform* backdrop = UiKit::Stretched("Backdrop", root->transform());
    backdrop->gameObject()->AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.7f});

    RectTransform* panel = UiKit::Centered("Panel", backdrop->transform(), {0.0f, 0.0f}, {940.0f, 1000.0f});
    panel->gameObject()->AddComponent<Image>()->SetColor({0.96f, 0.96f, 0.98f, 1.0f});
    // It comes in as the game's own dialogs do.
    PanelEntrance::Attach(backdrop->gameObject(), panel->transform());
    const Color ink{0.1f, 0.1f, 0.14f, 1.0f};
    UiKit::Label("Title", panel->transform(), {0.0f, 390.0f}, {860.0f, 160.0f}, title,
                 {.size = 52.0f, .color = ink, .bold = true});
    UiKit::Label("Body", panel->transform(), {0.0f, 60.0f}, {860.0f, 460.0f}, text, {.size = 40.0f, .color = ink});

    // One shared answer guard: two buttons pressed in one frame still answer once.
    auto answered = std::make_shared<bool>(false);
    auto callback = std::make_shared<std::function<void(int)>>(std::move(onChoice));
    // The buttons split a row of 860 units evenly. Two choices give a width of 430, centres at
    // -215 and 215, and buttons 400 wide with a gap of 30. Without choices no button can close the
    // overlay, so the caller must destroy the returned object.
    const float width = choices.empty() ? 0.0f : 860.0f / static_cast<float>(choices.size());
    for (size_t i = 0; i < choices.size(); ++i) {
        const float x = -430.0f + width * (static_cast<float>(i) + 0.5f);
        RectTransform* rect =
            UiKit::Centered(choices[i].buttonName, panel->transform(), {x, -360.0f}, {width - 30.0f, 150.0f});
        Button* button = UiKit::AddButton(rect->gameObject(), nullptr, {0.16f, 0.42f, 0.86f, 1.0f});
        UiKit::Label("Label", rect->transform(), {0.0f, 0.0f}, {width - 50.0f, 130.0f}, choices[i].label,
                     {.size = 40.0f, .color = Color::White()});
        // The overlay may be destroyed by other code first; the reference then gives null and the
        // destroy is skipped.
        Ref<GameObject> self(root);
        const int index = static_cast<int>(i);
        button->onClick.Add([self, answered, callback, index] {
            // The flag is set before the callback runs, so a press arriving from inside it is
            // ignored too.
            if (*answered) return;
            *answered = true;
            if (GameObject* g = self.Get()) Object::Destroy(g);
            if (*callback) (*callback)(index);
        });
    }
    SceneManager::DontDestroyOnLoad(root);
    return root;
}

}  // namespace sdk
