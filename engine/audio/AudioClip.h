#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

// A sound held in memory as interleaved 16-bit PCM frames (mono or stereo), or kept as its
// compressed stream and decoded as it plays (the music).
// Clips are shared: devices cache their mixer data per clip and drop it when the
// last owner lets go, so load them into a shared_ptr.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    // Float samples in -1..1 are clamped and rounded to 16 bits.
    AudioClip(std::string name, int sampleRate, int channels, std::span<const float> samples);
    // A clip kept as the bytes of an Ogg Vorbis stream of `frames` frames, decoded as it plays.
    AudioClip(std::string name, int sampleRate, int channels, int frames,
              std::shared_ptr<const std::vector<std::uint8_t>> encoded);
    // A copy would share the serial that devices key their cached data by.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Reads a sound through engine::Assets: a RIFF/WAVE file (PCM 16-bit), or an Ogg Vorbis file
    // (a name ending in .ogg), mono or stereo. A missing or malformed file logs one error line
    // naming it and returns nullptr.
    static std::shared_ptr<AudioClip> Load(const std::string& assetPath);
    // The same parsers over bytes already in memory; sourceName is used in the error line.
    static std::shared_ptr<AudioClip> FromWavBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName);
    // Checks the whole stream (engine::VorbisStream) but keeps it compressed: the clip is
    // decoded as it plays.
    static std::shared_ptr<AudioClip> FromOggBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName);
    // A float sample in -1..1 as 16 bits: out of range is clamped, not a number is silence.
    static std::int16_t Pcm16(float sample);

    const std::string& Name() const { return name; }
    int SampleRate() const { return sampleRate; }
    int Channels() const { return channels; }
    int Frames() const;
    float LengthSec() const;
    // The samples of a clip held whole; empty for a streamed one.
    const std::vector<std::int16_t>& Samples() const { return samples; }
    // The compressed stream of a streamed clip (decode it with engine::VorbisStream); null for
    // a clip held whole.
    const std::shared_ptr<const std::vector<std::uint8_t>>& Encoded() const { return encoded; }
    // Never reused while the program runs, unlike the clip's address.
    std::uint64_t Serial() const { return serial; }

private:
    std::string name;
    int sampleRate = 0;
    int channels = 1;
    std::vector<std::int16_t> samples;
    std::uint64_t serial = 0;
    std::shared_ptr<const std::vector<std::uint8_t>> encoded;
    int encodedFrames = 0;
};

}  // namespace engine
