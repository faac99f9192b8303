#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/AudioClip.h"
#include "fuzz/FuzzLog.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::WatchLog();
    return 0;
}

// Decodes the bytes as a sound file, as the game does for every clip it ships.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto clip = engine::AudioClip::FromWavBytes(std::span<const std::uint8_t>(data, size), "fuzz.wav");
    if (clip && (clip->LengthSec() < 0.0f || clip->Frames() < 0)) std::abort();
    return 0;
}
