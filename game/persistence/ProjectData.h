#pragma once

#include <memory>
#include <string>

#include "game/persistence/ConfigurationAsset.h"

namespace engine {
class AudioClip;
}

namespace game {

// Gameplay and sound settings that ship with the game; never written at run time.
class ProjectData : public ConfigurationAsset {
public:
    bool isOrthographicCamera = false;
    int showInterstitialDelay = 30;
    int comboStartColums = 2;
    int comboRequireColums = 20;
    float comboActiveTime = 2.5f;
    std::shared_ptr<engine::AudioClip> destructAudioClip;
    std::shared_ptr<engine::AudioClip> bounceAudioClip;
    std::shared_ptr<engine::AudioClip> playerHitAudioClip;
    std::shared_ptr<engine::AudioClip> playerDeathAudioClip;
    std::shared_ptr<engine::AudioClip> winSound;
    // The flourish of a level cleared in one press, and the thud under the death hit.
    std::shared_ptr<engine::AudioClip> perfectSound;
    std::shared_ptr<engine::AudioClip> impactSound;

    // Reads the JSON asset. A malformed file or a field of the wrong type gives one error
    // line naming the file and the field; that field keeps its initial value.
    static std::shared_ptr<ProjectData> Load(const std::string& assetPath);
};

}  // namespace game
