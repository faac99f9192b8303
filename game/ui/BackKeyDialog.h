#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

// The back key (Escape, or the phone's back button) opens the exit dialog, and closes it
// again when it is open.
class BackKeyDialog : public engine::Behaviour {
public:
    void Update() override;

    engine::Ref<engine::GameObject> dialog;
};

}  // namespace game
