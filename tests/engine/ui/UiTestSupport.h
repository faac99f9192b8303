/*
 * Builds small UI scenes and feeds pointer input through them for tests. A test makes a canvas,
 * hangs rectangles or buttons under it by passing the parent object, then runs frames with a
 * chosen pointer state. Screen and input settings are global, so a ScreenFixture should be alive
 * for as long as those scenes and pointer helpers are in use.
 */
#pragma once

#include <string>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* g = engine::GameObject::Create(name);
    engine::Canvas* canvas = g->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    return canvas;
}

// A rectangle pinned at its centre: `center` in canvas units from the parent's lower-left corner.
inline engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 center,
                                       glm::vec2 size) {
    engine::GameObject* g = engine::GameObject::Create(name, parent->transform());
    engine::RectTransform* rt = g->AddComponent<engine::RectTransform>();
    // Both anchors sit on the parent's lower-left corner, so the position is an offset from there
    // and the size does not stretch with the parent.
    rt->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rt->SetAnchoredPosition(center);
    rt->SetSizeDelta(size);
    return rt;
}

inline engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, glm::vec2 center, glm::vec2 size,
                                  int* clicks) {
    engine::RectTransform* rt = MakeRect(name, parent, center, size);
    rt->gameObject()->AddComponent<engine::Image>();
    engine::Button* button = rt->gameObject()->AddComponent<engine::Button>();
    // The callback keeps the raw pointer, so the counter must outlive every click the button can
    // receive.
    button->onClick.Add([clicks] { ++*clicks; });
    return button;
}

// Screen 1080 x 1920 (scale factor 1) for every UI test, restored afterwards.
class ScreenFixture {
public:
    ScreenFixture() {
        engine::Screen::SetSize(1080, 1920);
        engine::Screen::SetSafeArea({});
        engine::Input::Reset();
    }
    ~ScreenFixture() {
        // Sets fixed values rather than ones saved by the constructor.
        engine::Screen::SetSize(540, 960);
        engine::Screen::SetSafeArea({});
        engine::Input::Reset();
    }
};

// Feeds the real pointer for the next frame and runs it.
inline void PointerFrame(engine::Runtime& runtime, bool down, glm::vec2 at) {
    engine::Input::BeginFrame();
    engine::Input::SetPointer(down, at.x, at.y);
    runtime.Frame(0.02);
}

inline void Tap(engine::Runtime& runtime, glm::vec2 at) {
    // Press and release both land between one BeginFrame and one Frame, so the pointer is already
    // up when the frame runs.
    engine::Input::BeginFrame();
    engine::Input::SetPointer(true, at.x, at.y);
    engine::Input::SetPointer(false, at.x, at.y);
    runtime.Frame(0.02);
}

}  // namespace uitest
