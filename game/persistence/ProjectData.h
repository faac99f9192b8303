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
    std::shared_ptr<engine::AudioClip> fireStartAudioClip;    // the combo is reached
    std::shared_ptr<engine::AudioClip> fireWarningAudioClip;  // each flash as it runs out
    std::shared_ptr<engine::AudioClip> coinAudioClip;         // a coin lands on the counter
    std::shared_ptr<engine::AudioClip> perfectAudioClip;      // a level cleared in one press
    std::shared_ptr<engine::AudioClip> impactAudioClip;       // the thud under the death hit

    // Reads the JSON asset. A malformed file or a field of the wrong type gives one error
    // line naming the file and the field; that field keeps its initial value.
    static std::shared_ptr<ProjectData> Load(const std::string& assetPath);
};

}  // namespace game
