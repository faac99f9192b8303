#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

// Only our own callbacks: the header's stdio ones would be unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr std::uint16_t WAVE_FORMAT_PCM = 1;
constexpr std::uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr int DEFAULT_SAMPLE_RATE = 44100;

std::uint64_t NextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadU32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool TagIs(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// "Sounds/smash.wav" -> "smash": clips are known by their file name.
std::string StemOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos && dot > 0) file.resize(dot);
    return file;
}

// A float sample in -1..1 as 16 bits; out of range is clamped, not a number is silence.
std::int16_t ToPcm16(float sample) {
    const float s = std::isfinite(sample) ? std::clamp(sample, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lround(s * 32767.0f));
}

std::shared_ptr<AudioClip> Fail(const std::string& sourceName, const std::string& what) {
    Log::Error("AudioClip: " + sourceName + ": " + what);
    return nullptr;
}

// vorbisfile reads the stream through these, from the bytes in memory.
struct MemoryStream {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;

    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto* stream = static_cast<MemoryStream*>(self);
        if (size == 0) return 0;
        const std::size_t items = std::min(count, (stream->bytes.size() - stream->at) / size);
        if (items > 0) std::memcpy(out, stream->bytes.data() + stream->at, items * size);
        stream->at += items * size;
        return items;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* stream = static_cast<MemoryStream*>(self);
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(stream->at)
                                                      : static_cast<ogg_int64_t>(stream->bytes.size());
        const ogg_int64_t to = base + offset;
        if (to < 0 || to > static_cast<ogg_int64_t>(stream->bytes.size())) return -1;
        stream->at = static_cast<std::size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<MemoryStream*>(self)->at); }
};

// True when the bytes end exactly with a whole Ogg page marked as the stream's last: a file cut
// short would otherwise decode as a shorter sound, and a cut loop clicks at its seam.
bool EndsWithLastPage(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t HEADER = 27;
    constexpr std::uint8_t END_OF_STREAM = 0x04;
    for (std::size_t at = bytes.size() >= HEADER ? bytes.size() - HEADER + 1 : 0; at-- > 0;) {
        if (!TagIs(bytes.data() + at, "OggS")) continue;
        const std::size_t segments = bytes[at + 26];
        if (at + HEADER + segments > bytes.size()) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += bytes[at + HEADER + i];
        return at + HEADER + segments + body == bytes.size() && (bytes[at + 5] & END_OF_STREAM) != 0;
    }
    return false;
}

std::string OggOpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "damaged Vorbis header";
        default: return "not an Ogg Vorbis file (error " + std::to_string(code) + ")";
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : name(std::move(name)),
      sampleRate(sampleRate),
      channels(channels),
      samples(std::move(samples)),
      serial(NextSerial()) {
    if (this->channels != 1 && this->channels != 2) {
        Log::Error("AudioClip: " + this->name + ": " + std::to_string(this->channels) +
                   " channels, only mono or stereo; the clip is left empty");
        this->channels = 1;
        this->samples.clear();
    }
    if (this->sampleRate <= 0) {
        Log::Error("AudioClip: " + this->name + ": sample rate " + std::to_string(this->sampleRate) +
                   " is not positive; using " + std::to_string(DEFAULT_SAMPLE_RATE));
        this->sampleRate = DEFAULT_SAMPLE_RATE;
    }
    // A half frame at the end cannot be played.
    this->samples.resize(this->samples.size() - this->samples.size() % this->channels);
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::span<const float> samples)
    : AudioClip(std::move(name), sampleRate, channels, [&] {
          std::vector<std::int16_t> pcm(samples.size());
          for (size_t i = 0; i < samples.size(); ++i) pcm[i] = ToPcm16(samples[i]);
          return pcm;
      }()) {}

int AudioClip::Frames() const { return static_cast<int>(samples.size() / channels); }

float AudioClip::LengthSec() const { return static_cast<float>(Frames()) / static_cast<float>(sampleRate); }

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& assetPath) {
    const FileRead file = Assets::Read(assetPath);
    if (!file) return Fail(assetPath, file.Error() + "; the sound stays silent");
    const bool ogg = assetPath.size() >= 4 && assetPath.compare(assetPath.size() - 4, 4, ".ogg") == 0;
    return ogg ? FromOggBytes(file.Bytes(), assetPath) : FromWavBytes(file.Bytes(), assetPath);
}

std::shared_ptr<AudioClip> AudioClip::FromWavBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName) {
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
            data = chunk + 8;
            dataSize = size;
            break;
        }
        if (size > available) return Fail(sourceName, "truncated chunk before the sound data");
        at = bodyAt + size + (size & 1u);
    }

    if (!haveFormat) return Fail(sourceName, "no fmt chunk");
    if (formatTag != WAVE_FORMAT_PCM || bitsPerSample != 16)
        return Fail(sourceName, "format " + std::to_string(formatTag) + " with " + std::to_string(bitsPerSample) +
                                    " bits per sample, expected PCM 16-bit");
    if (channels != 1 && channels != 2)
        return Fail(sourceName, std::to_string(channels) + " channels, expected mono or stereo");
    if (sampleRate == 0 || sampleRate > 384000)
        return Fail(sourceName, "sample rate " + std::to_string(sampleRate) + " out of range");
    if (blockAlign != channels * 2)
        return Fail(sourceName, "block align " + std::to_string(blockAlign) + " does not match " +
                                    std::to_string(channels) + " channels of 16 bits");
    if (!data) return Fail(sourceName, "no data chunk");
    if (dataSize % blockAlign != 0)
        return Fail(sourceName, "data chunk of " + std::to_string(dataSize) + " bytes is not whole frames");

    std::vector<std::int16_t> samples(dataSize / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
    return std::make_shared<AudioClip>(StemOf(sourceName), static_cast<int>(sampleRate), channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::FromOggBytes(std::span<const std::uint8_t> bytes, const std::string& sourceName,
                                                   std::size_t maxDecodedBytes) {
    if (bytes.size() < 4 || !TagIs(bytes.data(), "OggS")) return Fail(sourceName, "not an Ogg Vorbis file");
    if (!EndsWithLastPage(bytes)) return Fail(sourceName, "cut short: the stream's last page is missing");
    MemoryStream stream{bytes};
    const ov_callbacks callbacks{&MemoryStream::Read, &MemoryStream::Seek, nullptr, &MemoryStream::Tell};
    OggVorbis_File file;
    if (const int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); opened != 0)
        return Fail(sourceName, OggOpenError(opened));
    struct Closer {
        OggVorbis_File* file;
        ~Closer() { ov_clear(file); }
    } closer{&file};

    if (ov_streams(&file) != 1)
        return Fail(sourceName, std::to_string(ov_streams(&file)) + " chained streams, expected one");
    const vorbis_info* info = ov_info(&file, 0);
    const int channels = info->channels;
    const long sampleRate = info->rate;
    if (channels != 1 && channels != 2)
        return Fail(sourceName, std::to_string(channels) + " channels, expected mono or stereo");
    if (sampleRate <= 0 || sampleRate > 384000)
        return Fail(sourceName, "sample rate " + std::to_string(sampleRate) + " out of range");
    const ogg_int64_t frames = ov_pcm_total(&file, 0);
    if (frames <= 0) return Fail(sourceName, "no sound in the stream");
    const std::size_t maxFrames = maxDecodedBytes / (sizeof(std::int16_t) * static_cast<std::size_t>(channels));
    if (static_cast<std::uint64_t>(frames) > maxFrames)
        return Fail(sourceName, "decodes to " + std::to_string(frames) + " frames, more than the " +
                                    std::to_string(maxDecodedBytes >> 20) + " MiB allowed for a sound");

    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&file, &pcm, 4096, &link);
        if (got == 0) break;
        if (got < 0)
            return Fail(sourceName, "damaged Vorbis data after " +
                                        std::to_string(samples.size() / static_cast<std::size_t>(channels)) +
                                        " frames");
        // No more than the length the stream declared is ever held.
        const long room =
            static_cast<long>(frames) - static_cast<long>(samples.size() / static_cast<std::size_t>(channels));
        if (room <= 0) break;
        for (long i = 0; i < std::min(got, room); ++i)
            for (int c = 0; c < channels; ++c) samples.push_back(ToPcm16(pcm[c][i]));
    }
    return std::make_shared<AudioClip>(StemOf(sourceName), static_cast<int>(sampleRate), channels, std::move(samples));
}

}  // namespace engine
