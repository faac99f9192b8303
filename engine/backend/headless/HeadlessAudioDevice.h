#pragma once

#include <memory>

#include "engine/audio/ClockVoices.h"

namespace engine {

// Silent audio for --headless and tests: voices keep their state by the clock, nothing sounds.
class HeadlessAudioDevice final : public ClockVoices {
public:
    static std::unique_ptr<AudioDevice> Create();
};

}  // namespace engine
