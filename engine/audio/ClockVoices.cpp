/*
 * Keeps each voice's state, position and settings by elapsed time alone and tells a backend about
 * changes through the Mixer hooks. Play fixes the clip's length and sets the position to 0, Update
 * moves playing voices on and stops or wraps them at the end, and the queries read only this
 * state. Calls on an unknown id log a warning and change nothing. PauseAll is a separate flag that
 * holds Update back, so the voices' own states survive it.
 */
#include "engine/audio/ClockVoices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// clamp passes NaN through, and a NaN pitch would spoil the voice's position for good; infinities
// simply land on a bound.
float Clamped(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

ClockVoices::Voice* ClockVoices::Find(int id, const char* operation) {
    auto it = voices.find(id);
    if (it == voices.end()) {
        Log::Warning(std::string("Audio: ") + operation + " on unknown voice " + std::to_string(id));
        return nullptr;
    }
    return &it->second;
}

// The cast is sound because the other overload only looks the voice up and changes nothing.
const ClockVoices::Voice* ClockVoices::Find(int id, const char* operation) const {
    return const_cast<ClockVoices*>(this)->Find(id, operation);
}

int ClockVoices::CreateVoice() {
    const int id = ++lastVoiceId;
    // Added before the hook runs, so the backend is told of an id that already exists.
    voices.emplace(id, Voice{});
    MixerCreateVoice(id);
    return id;
}

void ClockVoices::DestroyVoice(int id) {
    if (!Find(id, "DestroyVoice")) return;
    // The hook comes before the erase because hooks are promised an id that exists.
    MixerDestroyVoice(id);
    voices.erase(id);
}

void ClockVoices::Play(int id, const AudioClip& clip) {
    Voice* voice = Find(id, "Play");
    if (!voice) return;
    // The cast avoids whole-number division: 22050 frames at 44100 Hz are 0.5 s, not 0. The voice
    // keeps this length and no reference to the clip.
    voice->lengthSec = static_cast<double>(clip.Frames()) / clip.SampleRate();
    voice->positionSec = 0.0;
    // An empty clip has nothing to play, looping or not.
    voice->state = voice->lengthSec > 0.0 ? State::Playing : State::Stopped;
    // With an empty clip the backend must still be stopped, or it would go on sounding what the
    // voice played before.
    if (voice->state == State::Playing)
        MixerPlay(id, clip, voice->settings);
    else
        MixerStop(id);
}

void ClockVoices::Pause(int id) {
    Voice* voice = Find(id, "Pause");
    // Only a playing voice can pause; a stopped one would otherwise become resumable.
    if (!voice || voice->state != State::Playing) return;
    voice->state = State::Paused;
    MixerPause(id);
}

void ClockVoices::Resume(int id) {
    Voice* voice = Find(id, "Resume");
    if (!voice || voice->state != State::Paused) return;
    voice->state = State::Playing;
    MixerResume(id);
}

void ClockVoices::Stop(int id) {
    Voice* voice = Find(id, "Stop");
    if (!voice) return;
    voice->state = State::Stopped;
    voice->positionSec = 0.0;
    MixerStop(id);
}

bool ClockVoices::IsPlaying(int id) const {
    const Voice* voice = Find(id, "IsPlaying");
    return voice && voice->state == State::Playing;
}

bool ClockVoices::IsPaused(int id) const {
    const Voice* voice = Find(id, "IsPaused");
    return voice && voice->state == State::Paused;
}

float ClockVoices::TimeSec(int id) const {
    const Voice* voice = Find(id, "TimeSec");
    return voice ? static_cast<float>(voice->positionSec) : 0.0f;
}

void ClockVoices::SetVolume(int id, float volume) {
    Voice* voice = Find(id, "SetVolume");
    if (!voice) return;
    voice->settings.volume = Clamped(volume, 0.0f, 1.0f, 1.0f);
    MixerSettings(id, voice->settings);
}

void ClockVoices::SetPitch(int id, float pitch) {
    Voice* voice = Find(id, "SetPitch");
    if (!voice) return;
    // At pitch 0 the voice stands still yet still counts as playing.
    voice->settings.pitch = Clamped(pitch, 0.0f, MAX_PITCH, 1.0f);
    MixerSettings(id, voice->settings);
}

void ClockVoices::SetLoop(int id, bool loop) {
    Voice* voice = Find(id, "SetLoop");
    if (!voice) return;
    voice->settings.loop = loop;
    MixerSettings(id, voice->settings);
}

float ClockVoices::Volume(int id) const {
    const Voice* voice = Find(id, "Volume");
    return voice ? voice->settings.volume : 0.0f;
}

float ClockVoices::Pitch(int id) const {
    const Voice* voice = Find(id, "Pitch");
    return voice ? voice->settings.pitch : 1.0f;
}

bool ClockVoices::Loop(int id) const {
    const Voice* voice = Find(id, "Loop");
    return voice && voice->settings.loop;
}

void ClockVoices::Update(float unscaledDeltaSec) {
    // A zero, negative or non-finite delta moves nothing, so positions never run backwards.
    if (!allPaused && std::isfinite(unscaledDeltaSec) && unscaledDeltaSec > 0.0f) {
        for (auto& [id, voice] : voices) {
            if (voice.state != State::Playing) continue;
            // Clip time, not real time: 0.5 s at pitch 2 moves the voice on by 1 s.
            voice.positionSec += static_cast<double>(unscaledDeltaSec) * voice.settings.pitch;
            if (voice.positionSec < voice.lengthSec) continue;
            if (voice.settings.loop) {
                // One step may cover several loops, so the remainder is taken: position 1.0 in a
                // 0.4 s clip becomes 0.2. The length is above 0 here, since Play lets no empty
                // clip reach Playing.
                voice.positionSec = std::fmod(voice.positionSec, voice.lengthSec);
            } else {
                // The mixer's source runs out by itself; only the state changes here.
                voice.state = State::Stopped;
                voice.positionSec = 0.0;
            }
        }
    }
    // Runs even while all is paused or the delta was refused, so the backend gets its turn each
    // frame.
    MixerUpdate();
}

void ClockVoices::PauseAll() {
    // Pauses are not counted: repeated calls reach the backend once, and a single ResumeAll ends
    // them.
    if (allPaused) return;
    allPaused = true;
    MixerPauseAll(true);
}

void ClockVoices::ResumeAll() {
    if (!allPaused) return;
    allPaused = false;
    MixerPauseAll(false);
}

void ClockVoices::SetMasterVolume(float volume) {
    masterVolume = Clamped(volume, 0.0f, 1.0f, 1.0f);
    MixerMasterVolume(masterVolume);
}

}  // namespace engine
