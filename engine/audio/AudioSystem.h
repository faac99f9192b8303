#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/FrameSystem.h"

namespace engine {

class AudioDevice;

// Owns the process's audio device (the app picks silent or OpenAL) and advances its voices
// each frame with the unscaled delta, after LateUpdate; the mix is frozen while the
// application is in the background. Sources reach it through Current().
class AudioSystem : public FrameSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioDevice> device);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The one that exists, or null.
    static AudioSystem* Current();

    AudioDevice& Device() { return *device; }
    // Never reused, so a source can tell its voice belongs to a system that is gone.
    std::uint64_t Serial() const { return serial; }

    void OnAdvance(float scaledDeltaSec, float unscaledDeltaSec) override;
    void OnApplicationPause(bool paused) override;

private:
    std::unique_ptr<AudioDevice> device;
    std::uint64_t serial = 0;
    AudioSystem* previous = nullptr;
};

}  // namespace engine
