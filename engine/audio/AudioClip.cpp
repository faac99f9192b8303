/*
 * Turns sound files and raw samples into clips that hold either whole 16-bit PCM or a
 * still-compressed Ogg stream. Load picks a parser by the ending of the name; the parser checks
 * the declared sizes and format before it builds a clip, and refusals go through Fail, which logs
 * one line and gives null. A set encoded pointer marks a streamed clip: its samples stay empty and
 * its frame count comes from encodedFrames. All clips draw their serial from one shared counter.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/audio/VorbisStream.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int DEFAULT_SAMPLE_RATE = 44100;

// Atomic, so clips built on different threads still get different serials. Counting starts at 1,
// which leaves 0 to the field's default.
std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

// RIFF numbers are little-endian and may sit at odd addresses, so they are built byte by byte:
// 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Each byte is widened before its shift; a plain int would push a top byte of 0x80 or more into
// the sign bit.
std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Compares exactly four bytes, so the caller must know that four are readable, and the space in
// "fmt " counts.
bool TagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// "Sounds/smash.wav" -> "smash": clips are known by their file name.
std::string StemOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    // Only the last ending goes, so "a.b.wav" gives "a.b"; a name that merely starts with a dot is
    // kept, as cutting it would leave nothing.
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    return file;
}

std::shared_ptr<AudioClip> Fail(const std::string& sourceName, const std::string& what) {
    Log::Error("AudioClip: " + sourceName + ": " + what);
    return nullptr;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      samples(std::move(samples)),
      serial(NextSerial()) {
    // The parameters hide the members of the same name and two of them have been moved from, hence
    // this-> throughout the body. The fallback to one channel also keeps the divisions by channels
    // from dividing by zero.
    if (this->channels != 1 && this->channels != 2) {
        Log::Error("AudioClip: " + this->name + ": " + std::to_string(this->channels) +
                   " channels, only mono or stereo; the clip is left empty");
        this->channels = 1;
        this->samples.clear();
    }
    // The clip's length is frames divided by this rate, so it has to be positive.
    if (this->sampleRate <= 0) {
        Log::Error("AudioClip: " + this->name + ": sample rate " + std::to_string(this->sampleRate) +
                   " is not positive; using " + std::to_string(DEFAULT_SAMPLE_RATE));
        this->sampleRate = DEFAULT_SAMPLE_RATE;
    }
    // A half frame at the end cannot be played.
    this->samples.resize(this->samples.size() - this->samples.size() % this->channels);
}

// Takes its figures as given, without the checks of the PCM constructor; FromOggBytes passes ones
// that VorbisStream has already accepted.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, int frames,
                     std::shared_ptr<const std::vector<std::uint8_t>> encoded)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      serial(NextSerial()),
      encoded(std::move(encoded)),
      encodedFrames(frames) {}

// Converts first and then delegates, so the channel, rate and half-frame rules above hold for
// float input too.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::span<const float> samples)
    : AudioClip(std::move(name), sampleRate, channels, [&] {
          std::vector<std::int16_t> pcm(samples.size());
          for (size_t i = 0; i < samples.size(); ++i) pcm[i] = Pcm16(samples[i]);
          return pcm;
      }()) {}

// A frame is one sample per channel: 88200 stereo values are 44100 frames, one second at 44100 Hz.
int AudioClip::Frames() const { return encoded ? encodedFrames : static_cast<int>(samples.size() / channels); }

float AudioClip::LengthSec() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
    const FileRead file = Assets::Read(assetPath);
    if (!file) return Fail(assetPath, file.Error() + "; the sound stays silent");
    // The match is case-sensitive, so a name in ".OGG" goes to the WAV parser. The size test comes
    // first because the subtraction would wrap on a shorter name.
    const bool ogg = assetPath.size() >= 4 && assetPath.compare(assetPath.size() - 4, 4, ".ogg") == 0;
    return ogg ? FromOggBytes(file.Bytes(), assetPath) : FromWavBytes(file.Bytes(), assetPath);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName) {
    // The total size stored at byte 4 is not used; lengths are judged against the bytes really
    // present.
    if (bytes.size() < 12 || !TagIs(bytes.data(), "RIFF") || !TagIs(bytes.data() + 8, "WAVE"))
        return Fail(sourceName, "not a RIFF/WAVE file");

    bool haveFormat = false;
    std::uint16_t formatTag = 0, channels = 0, bitsPerSample = 0, blockAlign = 0;
    std::uint32_t sampleRate = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;

    // Chunks follow the 12-byte header, each padded to an even size; unknown ones are skipped.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::uint32_t size = ReadU32(chunk + 4);
        const size_t bodyAt = at + 8;
        const size_t available = bytes.size() - bodyAt;
        if (TagIs(chunk, "fmt ")) {
            // Both the declared and the present size must cover the 16 bytes read below, the last
            // field being at offset 14.
            if (size < 16 || available < 16) return Fail(sourceName, "truncated fmt chunk");
            const std::uint8_t* f = chunk + 8;
            formatTag = ReadU16(f);
            channels = ReadU16(f + 2);
            sampleRate = ReadU32(f + 4);
            blockAlign = ReadU16(f + 12);
            bitsPerSample = ReadU16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its GUID.
            if (formatTag == WAVE_FORMAT_EXTENSIBLE && size >= 40 && available >= 40) formatTag = ReadU16(f + 24);
            haveFormat = true;
        } else if (TagIs(chunk, "data")) {
            if (size > available)
                return Fail(sourceName, "truncated data chunk (" + std::to_string(size) + " bytes declared, " +
                                            std::to_string(available) + " present)");
            // Still points into the caller's bytes; the samples are copied out below. The walk
            // ends here, so a fmt chunk placed after the data is not seen and the file is refused
            // for lacking one.
            data = chunk + 8;
            dataSize = size;
            break;
        }
        if (size > available) return Fail(sourceName, "truncated chunk before the sound data");
        // The low bit of the size adds the padding byte: a 5-byte body at 20 puts the next chunk
        // at 26.
        at = bodyAt + size + (size & 1u);
    }

    if (!haveFormat) return Fail(sourceName, "no fmt chunk");
    if (formatTag != WAVE_FORMAT_PCM || bitsPerSample != 16)
        return Fail(sourceName, "format " + std::to_string(formatTag) + " with " + std::to_string(bitsPerSample) +
                                    " bits per sample, expected PCM 16-bit");
    if (channels != 1 && channels != 2)
        return Fail(sourceName, std::to_string(channels) + " channels, expected mono or stereo");
    // The upper bound also makes the later cast to int lossless.
    if (sampleRate == 0 || sampleRate > 384000)
        return Fail(sourceName, "sample rate " + std::to_string(sampleRate) + " out of range");
    // Leaves blockAlign at 2 or 4, so the remainder below never divides by zero.
    if (blockAlign != channels * 2)
        return Fail(sourceName, "block align " + std::to_string(blockAlign) + " does not match " +
                                    std::to_string(channels) + " channels of 16 bits");
    if (!data) return Fail(sourceName, "no data chunk");
    if (dataSize % blockAlign != 0)
        return Fail(sourceName, "data chunk of " + std::to_string(dataSize) + " bytes is not whole frames");

    // A data chunk of 0 bytes passes the checks and gives a clip with no frames.
    std::vector<std::int16_t> samples(dataSize / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
    return std::make_shared<AudioClip>(StemOf(sourceName), static_cast<int>(sampleRate), channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromOggBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName) {
    // The clip outlives the caller's span, so it needs its own copy, which the decoder then
    // shares.
    auto encoded = std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end());
    std::string problem;
    // Opened only to check the bytes and read their figures; it is dropped on return, and playback
    // needs a stream of its own.
    const std::unique_ptr<VorbisStream> stream = VorbisStream::Open(encoded, problem);
    if (!stream) return Fail(sourceName, problem);
    // Frames() is an int, which at 44100 Hz allows about 13.5 hours.
    if (stream->Frames() > std::numeric_limits<int>::max())
        return Fail(sourceName, std::to_string(stream->Frames()) + " frames, too long to play");
    return std::make_shared<AudioClip>(StemOf(sourceName), stream->SampleRate(), stream->Channels(),
                                       static_cast<int>(stream->Frames()), std::move(encoded));
}

std::int16_t AudioClip::Pcm16(float sample) {
    // clamp would let a NaN through to lround, so it is caught first; infinities become silence
    // too, not full scale.
    const float s = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    // Scaling by 32767 keeps both ends symmetric: -1 gives -32767, and 0.5 gives 16383.5, rounded
    // to 16384.
    return static_cast<std::int16_t>(std::lround(s * 32767.0f));
}

}  // namespace engine
