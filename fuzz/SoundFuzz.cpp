#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisStream.h"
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
         {engine::AudioClip::FromWavBytes(bytes, "fuzz.wav"), engine::AudioClip::FromOggBytes(bytes, "fuzz.ogg")}) {
        if (clip && (clip->LengthSec() < 0.0f || clip->Frames() < 0)) std::abort();
        // An Ogg clip is decoded as it plays: decode it as the mixer does, a piece at a time.
        if (!clip || !clip->Encoded()) continue;
        std::string problem;
        auto stream = engine::VorbisStream::Open(clip->Encoded(), problem);
        if (!stream) std::abort();  // the clip was accepted: its stream must open again
        std::vector<std::int16_t> piece(static_cast<size_t>(1024 * stream->Channels()));
        for (long total = 0, got = 1; got > 0 && total < (1L << 22); total += got)
            got = stream->Read(piece.data(), 1024);
    }
    return 0;
}
