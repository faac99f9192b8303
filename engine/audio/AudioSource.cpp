/*
 * Keeps a source's clip and settings and passes them on to one voice of the current audio system.
 * Only Play creates a voice, through Voice(); the other calls use ExistingVoice() and merely store
 * their value, or do nothing, when there is none. A voice counts as ours only while voiceSystem
 * equals the current system's serial, so replacing the system silently drops the old id and the
 * next Play makes a new voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Shared by all sources, so a game without audio logs the warning once and not at each Play.
bool warnedNoSystem = false;
}  // namespace

// After OnDestroy the id is 0 and this does nothing, so the voice is not destroyed twice.
AudioSource::~AudioSource() {
    if (AudioDevice* device = ExistingVoice()) device->DestroyVoice(voiceId);
}

void AudioSource::OnEnable() {
    if (playOnAwakeValue && clipRef) Play();
}

void AudioSource::OnDisable() {
    // The voice itself is kept, ready for the next Play.
    if (AudioDevice* device = ExistingVoice()) device->Stop(voiceId);
}

void AudioSource::OnDestroy() {
    if (AudioDevice* device = ExistingVoice()) device->DestroyVoice(voiceId);
    voiceId = 0;
    voiceSystem = 0;
}

AudioDevice* AudioSource::ExistingVoice() const {
    AudioSystem* system = AudioSystem::Current();
    // Ids are unique only within one device: the same number on a newer system's device could be
    // another source's voice.
    if (!system || voiceId == 0 || system->Serial() != voiceSystem) return nullptr;
    return &system->Device();
}

AudioDevice* AudioSource::Voice() {
    if (AudioDevice* device = ExistingVoice()) return device;
    AudioSystem* system = AudioSystem::Current();
    if (!system) {
        if (!warnedNoSystem) {
            warnedNoSystem = true;
            Log::Warning("AudioSource " + gameObject()->name() + ": no audio system, nothing plays");
        }
        return nullptr;
    }
    AudioDevice& device = system->Device();
    voiceId = device.CreateVoice();
    voiceSystem = system->Serial();
    // A new voice starts with the device's defaults, so settings stored earlier have to be sent
    // now.
    ApplySettings(device);
    return &device;
}

void AudioSource::ApplySettings(AudioDevice& device) {
    // Mute is sent as volume 0 and leaves volumeValue alone, so unmuting brings the old volume
    // back.
    device.SetVolume(voiceId, muteValue ? 0.0f : volumeValue);
    device.SetPitch(voiceId, pitchValue);
    device.SetLoop(voiceId, loopValue);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    // Setting the same clip again must not interrupt it.
    if (value == clipRef) return;
    if (AudioDevice* device = ExistingVoice()) device->Stop(voiceId);
    clipRef = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volumeValue = std::clamp(value, 0.0f, 1.0f);
    if (AudioDevice* device = ExistingVoice()) device->SetVolume(voiceId, muteValue ? 0.0f : volumeValue);
}

void AudioSource::SetPitch(float value) {
    // Clamped before it is stored, so pitch() reports what the device was given.
    pitchValue = std::clamp(value, 0.0f, AudioDevice::MAX_PITCH);
    if (AudioDevice* device = ExistingVoice()) device->SetPitch(voiceId, pitchValue);
}

void AudioSource::SetLoop(bool value) {
    loopValue = value;
    if (AudioDevice* device = ExistingVoice()) device->SetLoop(voiceId, loopValue);
}

void AudioSource::SetMute(bool value) {
    muteValue = value;
    if (AudioDevice* device = ExistingVoice()) device->SetVolume(voiceId, muteValue ? 0.0f : volumeValue);
}

void AudioSource::Play() {
    // Returns before Voice(), so a source without a clip never takes up a voice.
    if (!clipRef) return;
    if (AudioDevice* device = Voice()) {
        ApplySettings(*device);
        device->Play(voiceId, *clipRef);
    }
}

void AudioSource::Stop() {
    if (AudioDevice* device = ExistingVoice()) device->Stop(voiceId);
}

void AudioSource::Pause() {
    if (AudioDevice* device = ExistingVoice()) device->Pause(voiceId);
}

void AudioSource::UnPause() {
    if (AudioDevice* device = ExistingVoice()) device->Resume(voiceId);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* device = ExistingVoice();
    return device && device->IsPlaying(voiceId);
}

bool AudioSource::isPaused() const {
    const AudioDevice* device = ExistingVoice();
    return device && device->IsPaused(voiceId);
}

float AudioSource::time() const {
    const AudioDevice* device = ExistingVoice();
    return device ? device->TimeSec(voiceId) : 0.0f;
}

}  // namespace engine
