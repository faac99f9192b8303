#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
}

namespace game {

// Shows the loading-scene path's progress as the fill of the image on its object.
class AsyncLoadingImage : public engine::Behaviour {
public:
    // Takes the image and empties it.
    void Awake() override;
    // Follows the loader's progress while enabled.
    void OnEnable() override;
    void OnDisable() override;

    void OnStateChanged(float progress);

    engine::Image* loadingImage = nullptr;

private:
    int progressHandler = 0;
};

}  // namespace game
