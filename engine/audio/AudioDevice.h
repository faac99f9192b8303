#pragma once

namespace engine {

class AudioClip;

// The mixer seam below the audio components: voices addressed by integer id, each playing
// one clip at a time. Whether a voice is playing follows the clip's length and pitch by
// the engine clock (Update), so no game logic waits on the sound hardware to report that
// a sound has ended; without a sound device everything plays silently with the same state.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Ids start at 1 and are never reused; 0 is never a voice.
    virtual int CreateVoice() = 0;
    virtual void DestroyVoice(int id) = 0;

    // Starts the clip from its beginning, replacing whatever the voice played.
    virtual void Play(int id, const AudioClip& clip) = 0;
    // Pause keeps the position; Resume continues a paused voice (a stopped one stays stopped).
    virtual void Pause(int id) = 0;
    virtual void Resume(int id) = 0;
    virtual void Stop(int id) = 0;
    // True while playing, false once stopped, paused or past the end of a non-looping clip.
    virtual bool IsPlaying(int id) const = 0;
    virtual bool IsPaused(int id) const = 0;
    // Position in the clip in seconds of clip time; 0 when stopped.
    virtual float TimeSec(int id) const = 0;

    // Volume is clamped to 0..1, pitch to 0..MAX_PITCH (2 plays twice as fast and an octave up).
    virtual void SetVolume(int id, float volume) = 0;
    virtual void SetPitch(int id, float pitch) = 0;
    virtual void SetLoop(int id, bool loop) = 0;
    virtual float Volume(int id) const = 0;
    virtual float Pitch(int id) const = 0;
    virtual bool Loop(int id) const = 0;

    // Called once a frame with the unscaled delta: advances every playing voice.
    virtual void Update(float unscaledDeltaSec) = 0;

    // Freezes the whole mix (clock and sound) while the application is in the background;
    // each voice keeps its own state for ResumeAll.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;
    virtual bool AllPaused() const = 0;

    virtual void SetMasterVolume(float volume) = 0;
    virtual float MasterVolume() const = 0;

    static constexpr float MAX_PITCH = 8.0f;
};

}  // namespace engine
