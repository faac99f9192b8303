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

// Decodes the bytes as each kind of sound file the game ships: WAV for the effects, Ogg Vorbis
// for the music.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const auto& clip :
         {engine::AudioClip::FromWavBytes(bytes, "fuzz.wav"), engine::AudioClip::FromOggBytes(bytes, "fuzz.ogg")})
        if (clip && (clip->LengthSec() < 0.0f || clip->Frames() < 0)) std::abort();
    return 0;
}
