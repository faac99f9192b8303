/*
 * Owns the audio device, forwards frame ticks and application pauses to it, and is what Current()
 * returns while it lives; a newer system hides the older one and restores it when destroyed, which
 * relies on destruction in reverse order of creation.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClockVoices.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
AudioSystem* current = nullptr;
// Incremented before use, so serials start at 1 and a source's 0 matches no system.
std::uint64_t lastSerial = 0;
}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioDevice> audioDevice)
    : device(std::move(audioDevice)), serial(++lastSerial), previous(current) {
    // From here on device is never null, which Device() and OnAdvance rely on.
    if (!device) {
        Log::Warning("AudioSystem: no audio device given, playing silently");
        device = std::make_unique<ClockVoices>();
    }
    current = this;
}

AudioSystem::~AudioSystem() {
    if (current == this) current = previous;
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::OnAdvance(float /*scaledDeltaSec*/, float unscaledDeltaSec) { device->Update(unscaledDeltaSec); }

void AudioSystem::OnApplicationPause(bool paused) {
    if (paused)
        device->PauseAll();
    else
        device->ResumeAll();
}

}  // namespace engine
