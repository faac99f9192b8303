#pragma once

#include <memory>

#include "game/services/AudioCase.h"

namespace game {

// The handle of a custom source reserved for its caller until released.
class AudioCaseCustom : public AudioCase {
public:
    AudioCaseCustom(std::shared_ptr<engine::AudioClip> clip, engine::AudioSource* source, AudioType type,
                    bool autoRelease);

    // Without a clip: the line "Audio clip is null" and nothing plays.
    void Play() override;
    void Play(std::shared_ptr<engine::AudioClip> audioClip);
    void SetSourceTypeDefaultSettings(AudioType type);
    void ReleaseCustomSource(float fadeTime);

    // Taken back by ReleaseCustomStreams (a scene change).
    bool autoRelease = false;
};

}  // namespace game
