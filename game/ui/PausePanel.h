#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// Shows its panel while the pause service is paused; the panel's resume control releases it.
class PausePanel : public engine::Behaviour {
public:
    // Listens to the pause service while active.
    void OnEnable() override;
    void OnDisable() override;

    void OnPause(bool state);
    void ResumeButton();

    engine::Ref<engine::GameObject> pausePanel;

private:
    engine::Ref<engine::Behaviour> listenedService;
    int listener = 0;
};

}  // namespace game
