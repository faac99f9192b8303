#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/persistence/ConfigurationAsset.h"

namespace game {

// Start-up step of the first scene: initialises the configuration assets that need it (the
// level database links each level to its ring type) and the tweening library, then removes
// itself from its object.
class Initialiser : public engine::Behaviour {
public:
    // When its object is created, before anything in the scene starts.
    void Awake() override;

    std::vector<std::shared_ptr<ConfigurationAsset>> m_InitObjects;
};

}  // namespace game
