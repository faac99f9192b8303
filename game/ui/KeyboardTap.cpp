/*
 * Turns a key press and release into one click, raised only if the button could be reached at both
 * moments; Update keeps the press in armed until the release.
 */
#include "game/ui/KeyboardTap.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace game {

using namespace engine;

bool KeyboardTap::Reachable() const {
    const Button* button = GetComponent<Button>();
    if (!button || !button->IsInteractable()) return false;
    const std::optional<glm::vec2> centre = EventSystem::ScreenCenterOf(gameObject());
    // Compares the handler of whatever the ray hits, so anything on top with another handler, or
    // no screen centre, makes this false.
    return centre && EventSystem::HandlerOf(EventSystem::Raycast(*centre)) == button;
}

void KeyboardTap::Update() {
    if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::Return)) armed = Reachable();
    if (!armed || !(Input::GetKeyUp(KeyCode::Space) || Input::GetKeyUp(KeyCode::Return))) return;
    armed = false;
    // Checked again: a panel may have opened over the button while the key was down.
    if (Reachable())
        if (Button* button = GetComponent<Button>()) button->onClick.Raise();
}

}  // namespace game
