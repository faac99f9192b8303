#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// An Ogg Vorbis stream held in memory, decoded a piece at a time: the music is kept compressed
// and decoded as it plays, so it costs neither the memory of its samples nor a long decode at
// start-up.
class VorbisStream {
public:
    // Opens the stream after checking the whole file without decoding it: every page whole and
    // its checksum right, the last one marked as the end, one mono or stereo stream. On failure
    // returns nullptr with `error` saying what is wrong, for the caller's line.
    static std::unique_ptr<VorbisStream> Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                              std::string& error);
    // The same for bytes that Open has checked already (a clip's, checked when it loaded): the
    // pages are not walked again, which costs milliseconds on a long piece each time it starts.
    static std::unique_ptr<VorbisStream> OpenChecked(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                     std::string& error);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int Channels() const { return channels; }
    int SampleRate() const { return sampleRate; }
    std::int64_t Frames() const { return frames; }

    // Decodes up to `frames` frames of interleaved 16-bit PCM into out; returns the frames
    // written: fewer only at the end of the stream, 0 past it, -1 on data it cannot decode.
    long Read(std::int16_t* out, long frames);
    // Back to the first frame. False when the stream cannot seek there.
    bool Rewind();

private:
    struct Decoder;
    VorbisStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::unique_ptr<Decoder> decoder);

    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::unique_ptr<Decoder> decoder;
    int channels = 1;
    int sampleRate = 0;
    std::int64_t frames = 0;
};

}  // namespace engine
