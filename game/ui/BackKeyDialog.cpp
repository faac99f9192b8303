/*
 * Flips the dialog's own active flag on each Escape press; without a dialog the key does nothing.
 */
#include "game/ui/BackKeyDialog.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

namespace game {

using namespace engine;

void BackKeyDialog::Update() {
    GameObject* panel = dialog.Get();
    if (panel && Input::GetKeyDown(KeyCode::Escape)) panel->SetActive(!panel->activeSelf());
}

}  // namespace game
