/*
 * Subscribes to the pause service on enable and mirrors each state it is told onto the panel; the
 * resume button only asks the service, whose event then hides the panel.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/GameObject.h"
#include "game/ui/PauseManager.h"

using namespace engine;

namespace game {

void PausePanel::OnEnable() {
    if (PauseManager* service = PauseManager::instance) {
        listenedService = Ref<Behaviour>(service);
        listener = service->pauseStateChanged().Add(this, &PausePanel::OnPause);
    }
}

void PausePanel::OnDisable() {
    // Removes from the service it subscribed to, even if the instance has changed since.
    if (auto* service = static_cast<PauseManager*>(listenedService.Get()))
        service->pauseStateChanged().Remove(listener);
    listenedService.Reset();
    listener = 0;
}

void PausePanel::OnPause(bool state) {
    if (GameObject* panel = pausePanel.Get()) panel->SetActive(state);
}

void PausePanel::ResumeButton() { PauseManager::SetPause(false, true); }

}  // namespace game
