#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace game {

// Writes "Version " and the application's version into a label.
class AppVersionDisplay : public engine::Behaviour {
public:
    void Awake() override;

    engine::Ref<engine::Text> versionText;
};

}  // namespace game
