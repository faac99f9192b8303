#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as interleaved 16-bit PCM frames (mono or stereo).
// Clips are shared: devices cache their mixer data per clip and drop it when the
// last owner lets go, so load them into a shared_ptr.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // Float samples in -1..1 are clamped and rounded to 16 bits.
    AudioClip(std::string name, int sampleRate, int channels, std::span<const float> samples);
    // A copy would share the serial that devices key their cached data by.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads a sound through engine::Assets: a RIFF/WAVE file (PCM 16-bit), or an Ogg Vorbis file
    // (a name ending in .ogg), mono or stereo. A missing or malformed file logs one error line
    // naming it and returns nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
    // The same parsers over bytes already in memory; sourceName is used in the error line.
    static std::shared_ptr<AudioClip> FromWavBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName);
    // Decodes the whole stream at once into 16-bit PCM. A stream that would decode to more than
    // maxDecodedBytes is refused before it is decoded (a small file can claim hours of sound).
    static std::shared_ptr<AudioClip> FromOggBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName,
                                                   std::size_t maxDecodedBytes = MAX_DECODED_BYTES);
    static constexpr std::size_t MAX_DECODED_BYTES = 32u << 20;

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    int Frames() const;
    float LengthSec() const;
    const std::vector<std::int16_t>& Samples() const { return samples; }
    // Never reused while the program runs, unlike the clip's address.
    std::uint64_t Serial() const { return serial; }

private:
    std::string name;
    int sampleRate = 0;
    int channels = 1;
    std::vector<std::int16_t> samples;
    std::uint64_t serial = 0;
};

}  // namespace engine
