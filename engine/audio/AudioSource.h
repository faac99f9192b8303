#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"

namespace engine {

class AudioClip;
class AudioDevice;

// Plays one clip at a time through a voice of the audio system's device. Whether it plays
// follows the clip's length and pitch by the clock, so nothing waits on the sound hardware.
// Settings made before a voice exists are kept and applied when it is made.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Plays the clip each time it becomes active when playOnAwake is set.
    void OnEnable() override;
    // A disabled source goes quiet: it stops, as a switched-off speaker would.
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<AudioClip>& clip() const { return clipRef; }
    // A new clip stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> value);
    float volume() const { return volumeValue; }
    void SetVolume(float value);  // clamped to 0..1
    float pitch() const { return pitchValue; }
    void SetPitch(float value);
    bool loop() const { return loopValue; }
    void SetLoop(bool value);
    bool mute() const { return muteValue; }
    void SetMute(bool value);
    bool playOnAwake() const { return playOnAwakeValue; }
    void SetPlayOnAwake(bool value) { playOnAwakeValue = value; }
    // 0 plain stereo; kept for scene data, no 3D positioning is done.
    float spatialBlend() const { return spatialBlendValue; }
    void SetSpatialBlend(float value) { spatialBlendValue = value; }

    // From the start of the clip; without a clip, nothing.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip; 0 when stopped.
    float time() const;

private:
    // The voice on the current system's device, made on first need (and again if the
    // system was replaced); null without an audio system.
    AudioDevice* Voice();
    AudioDevice* ExistingVoice() const;
    void ApplySettings(AudioDevice& device);

    std::shared_ptr<AudioClip> clipRef;
    float volumeValue = 1.0f;
    float pitchValue = 1.0f;
    bool loopValue = false;
    bool muteValue = false;
    bool playOnAwakeValue = true;
    float spatialBlendValue = 0.0f;
    int voiceId = 0;
    std::uint64_t voiceSystem = 0;  // serial of the AudioSystem the voice belongs to
};

}  // namespace engine
