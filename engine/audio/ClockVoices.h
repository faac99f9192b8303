#pragma once

#include <map>

#include "engine/audio/AudioDevice.h"

namespace engine {

// The voice state shared by every backend, kept by the engine clock: a playing voice moves
// through its clip at pitch seconds per second; a non-looping one stops at the end, a
// looping one wraps. Backends hear about each change through the Mixer hooks and only make
// sound; they never feed state back, so a missing or lost sound device changes nothing here.
class ClockVoices : public AudioDevice {
public:
    ClockVoices() = default;
    ClockVoices(const ClockVoices&) = delete;
    ClockVoices& operator=(const ClockVoices&) = delete;

    int CreateVoice() final;
    void DestroyVoice(int id) final;
    void Play(int id, const AudioClip& clip) final;
    void Pause(int id) final;
    void Resume(int id) final;
    void Stop(int id) final;
    bool IsPlaying(int id) const final;
    bool IsPaused(int id) const final;
    float TimeSec(int id) const final;
    void SetVolume(int id, float volume) final;
    void SetPitch(int id, float pitch) final;
    void SetLoop(int id, bool loop) final;
    float Volume(int id) const final;
    float Pitch(int id) const final;
    bool Loop(int id) const final;
    void Update(float unscaledDeltaSec) final;
    void PauseAll() final;
    void ResumeAll() final;
    bool AllPaused() const final { return allPaused; }
    void SetMasterVolume(float volume) final;
    float MasterVolume() const final { return masterVolume; }

    int VoiceCount() const { return static_cast<int>(voices.size()); }

protected:
    struct VoiceSettings {
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };

    // Each hook runs after the clock state has changed, with a voice id that exists.
    virtual void MixerCreateVoice(int /*id*/) {}
    virtual void MixerDestroyVoice(int /*id*/) {}
    virtual void MixerPlay(int /*id*/, const AudioClip& /*clip*/, const VoiceSettings& /*settings*/) {}
    virtual void MixerPause(int /*id*/) {}
    virtual void MixerResume(int /*id*/) {}
    virtual void MixerStop(int /*id*/) {}
    virtual void MixerSettings(int /*id*/, const VoiceSettings& /*settings*/) {}
    virtual void MixerPauseAll(bool /*paused*/) {}
    virtual void MixerMasterVolume(float /*volume*/) {}
    // Once a frame, after the voices have advanced.
    virtual void MixerUpdate() {}

private:
    enum class State { Stopped, Playing, Paused };

    struct Voice {
        State state = State::Stopped;
        double positionSec = 0.0;
        double lengthSec = 0.0;
        VoiceSettings settings;
    };

    Voice* Find(int id, const char* operation);
    const Voice* Find(int id, const char* operation) const;

    std::map<int, Voice> voices;
    int lastVoiceId = 0;
    bool allPaused = false;
    float masterVolume = 1.0f;
};

}  // namespace engine
