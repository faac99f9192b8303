#pragma once

#include <memory>

#include "engine/audio/ClockVoices.h"

namespace engine {

// Voices mixed by OpenAL Soft through its loopback device; SDL owns the real sound device and
// pulls the mix from its audio callback. With no sound device, or when it goes away, one
// warning line is written and play goes on silently: the voices' state comes from the clock.
class OpenAlAudioDevice final : public ClockVoices {
public:
    // Sdl plays the mix through SDL's audio device; SdlInBackground does too, but looks for the
    // device on a worker thread so start-up does not wait for it (voices mix from the start and
    // are heard once it is open); None only mixes, for RenderForTest.
    enum class Output { Sdl, SdlInBackground, None };
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;

    explicit OpenAlAudioDevice(Output output = Output::Sdl, int sampleRate = DEFAULT_SAMPLE_RATE);
    ~OpenAlAudioDevice() override;

    // The game's device: SDL output opened in the background.
    static std::unique_ptr<AudioDevice> Create();

    // The loopback mixer is open (false when OpenAL Soft could not give one, and after a
    // background open that found no sound device: nothing would pull its mix).
    bool HasMixer() const;
    // SDL is playing the mix on a sound device (in the background case, from the Update after
    // the device opened).
    bool HasOutput() const;
    // Blocks until a background open has finished and takes its outcome as Update would.
    void WaitForOutput();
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
    // Takes a finished background open (waiting for it if asked) and starts the output.
    void TakeOutput(bool wait);
    // After a background open: with a device, takes the context the opener made and starts the
    // voices asked for meanwhile; without one, closes the mixer.
    void StartDeferredMixer();

    struct Mixer;
    std::unique_ptr<Mixer> mixer;
};

}  // namespace engine
