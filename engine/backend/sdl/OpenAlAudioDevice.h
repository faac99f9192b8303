#pragma once

#include <memory>

#include "engine/audio/ClockVoices.h"

namespace engine {

// Voices mixed by OpenAL Soft through its loopback device; SDL owns the real sound device and
// pulls the mix from its audio callback. With no sound device, or when it goes away, one
// warning line is written and play goes on silently: the voices' state comes from the clock.
class OpenAlAudioDevice final : public ClockVoices {
public:
    // Sdl plays the mix through SDL's audio device; None only mixes, for RenderForTest.
    enum class Output { Sdl, None };
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;

    explicit OpenAlAudioDevice(Output output = Output::Sdl, int sampleRate = DEFAULT_SAMPLE_RATE);
    ~OpenAlAudioDevice() override;

    static std::unique_ptr<AudioDevice> Create();

    // The loopback mixer is open (false only when OpenAL Soft could not give one).
    bool HasMixer() const;
    // SDL is playing the mix on a sound device.
    bool HasOutput() const;
    int SampleRate() const;
    // Pulls frames of interleaved stereo float samples (2 * frames values) from the mixer;
    // silence when there is no mixer or the mix is paused.
    void RenderForTest(float* out, int frames);
    // Clips whose mixer data is held; data of a released clip goes once no voice plays it.
    int CachedClipCount() const;

protected:
    void MixerCreateVoice(int id) override;
    void MixerDestroyVoice(int id) override;
    void MixerPlay(int id, const AudioClip& clip, const VoiceSettings& settings) override;
    void MixerPause(int id) override;
    void MixerResume(int id) override;
    void MixerStop(int id) override;
    void MixerSettings(int id, const VoiceSettings& settings) override;
    void MixerPauseAll(bool paused) override;
    void MixerMasterVolume(float volume) override;
    void MixerUpdate() override;

private:
    struct Mixer;
    std::unique_ptr<Mixer> mixer;
};

}  // namespace engine
