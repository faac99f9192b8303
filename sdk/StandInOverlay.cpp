#include "sdk/StandInOverlay.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace sdk {

using namespace engine;

namespace {

RectTransform* MakeRect(const std::string& name, GameObject* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                        glm::vec2 position, glm::vec2 size) {
    GameObject* g = GameObject::Create(name, parent->transform());
    RectTransform* rect = g->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Text* MakeLabel(const std::string& name, GameObject* parent, const std::string& content, float size, glm::vec2 position,
                glm::vec2 box, const Color& color) {
    RectTransform* rect = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    Text* text = rect->gameObject()->AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(size);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetColor(color);
    text->SetRaycastTarget(false);
    return text;
}

}  // namespace

GameObject* StandInOverlay::Show(const std::string& objectName, const std::string& title, const std::string& text,
                                 const std::vector<Choice>& choices, std::function<void(int)> onChoice) {
    GameObject* root = GameObject::Create(objectName);
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->SetSortingOrder(SORTING_ORDER);

    RectTransform* backdrop = MakeRect("Backdrop", root, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    backdrop->gameObject()->AddComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.7f});

    RectTransform* panel = MakeRect("Panel", backdrop->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                    {940.0f, 1000.0f});
    panel->gameObject()->AddComponent<Image>()->SetColor({0.96f, 0.96f, 0.98f, 1.0f});
    const Color ink{0.1f, 0.1f, 0.14f, 1.0f};
    MakeLabel("Title", panel->gameObject(), title, 52.0f, {0.0f, 390.0f}, {860.0f, 160.0f}, ink)->SetBold(true);
    MakeLabel("Body", panel->gameObject(), text, 40.0f, {0.0f, 60.0f}, {860.0f, 460.0f}, ink);

    // One shared answer guard: two buttons pressed in one frame still answer once.
    auto answered = std::make_shared<bool>(false);
    auto callback = std::make_shared<std::function<void(int)>>(std::move(onChoice));
    const float width = choices.empty() ? 0.0f : 860.0f / static_cast<float>(choices.size());
    for (size_t i = 0; i < choices.size(); ++i) {
        const float x = -430.0f + width * (static_cast<float>(i) + 0.5f);
        RectTransform* rect = MakeRect(choices[i].buttonName, panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {x, -360.0f}, {width - 30.0f, 150.0f});
        rect->gameObject()->AddComponent<Image>()->SetColor({0.16f, 0.42f, 0.86f, 1.0f});
        Button* button = rect->gameObject()->AddComponent<Button>();
        MakeLabel("Label", rect->gameObject(), choices[i].label, 40.0f, {0.0f, 0.0f}, {width - 50.0f, 130.0f},
                  Color::White());
        Ref<GameObject> self(root);
        const int index = static_cast<int>(i);
        button->onClick.Add([self, answered, callback, index] {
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
