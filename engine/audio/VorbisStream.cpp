/*
 * Decodes an Ogg Vorbis stream held in memory into interleaved 16-bit frames. Open first walks the
 * pages with libogg and then calls OpenChecked, which skips that walk, starts vorbisfile and
 * refuses unsuitable channels, rates and lengths. Read then moves forward through the sound and
 * Rewind returns to its start, both on the one position inside the decoder. The stream shares
 * ownership of the bytes because the reader holds only a raw pointer to them.
 */
#include "engine/audio/VorbisStream.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstring>

// Only our own callbacks: the header's stdio ones would be unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

namespace engine {

namespace {

// vorbisfile reads the stream through these, from the bytes in memory.
struct MemoryReader {
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::size_t at = 0;

    // Follows fread: the result counts items, not bytes, and a partial item stays unread. With 10
    // bytes left, 5 items of 4 bytes give 2 items and move on by 8.
    static size_t Read(void* out, size_t size, size_t count, void* self) {
        auto* reader = static_cast<MemoryReader*>(self);
        // Guards the division by size below.
        if (size == 0) return 0;
        const std::size_t items = std::min(count, (reader->bytes->size() - reader->at) / size);
        if (items > 0) std::memcpy(out, reader->bytes->data() + reader->at, items * size);
        reader->at += items * size;
        return items;
    }
    static int Seek(void* self, ogg_int64_t offset, int whence) {
        auto* reader = static_cast<MemoryReader*>(self);
        const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
        const ogg_int64_t base = whence == SEEK_SET   ? 0
                                 : whence == SEEK_CUR ? static_cast<ogg_int64_t>(reader->at)
                                                      : size;
        const ogg_int64_t to = base + offset;
        // The end itself is a valid target, since vorbisfile seeks there to learn the length.
        // Keeping the position within the data is what lets Read subtract it without wrapping.
        if (to < 0 || to > size) return -1;
        reader->at = static_cast<std::size_t>(to);
        return 0;
    }
    static long Tell(void* self) { return static_cast<long>(static_cast<MemoryReader*>(self)->at); }
};

// Walks every page: each must be whole with a right checksum, all of one stream, the last
// marked as its end. Returns what is wrong, or nothing.
std::string CheckPages(const std::vector<std::uint8_t>& bytes) {
    // Also turns away empty input before libogg is involved.
    if (bytes.size() < 4 || std::memcmp(bytes.data(), "OggS", 4) != 0) return "not an Ogg Vorbis file";
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // The whole stream goes in at once, so a later request for more data can only mean that the
    // input is used up. The buffer belongs to libogg.
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(bytes.size()));
    std::memcpy(buffer, bytes.data(), bytes.size());
    ogg_sync_wrote(&sync, static_cast<long>(bytes.size()));
    std::string problem;
    std::size_t consumed = 0;
    bool ended = false;
    int serial = 0;
    ogg_page page;
    for (int pages = 0; problem.empty();) {
        const int got = ogg_sync_pageout(&sync, &page);
        // No whole page is left; the test after the loop decides whether that is the proper end.
        if (got == 0) break;
        // Negative means that libogg had to skip bytes to find a page, as after a wrong checksum.
        if (got < 0) {
            problem = "damaged Ogg page after byte " + std::to_string(consumed);
            break;
        }
        if (pages++ == 0) serial = ogg_page_serialno(&page);
        // Tested before ended is updated, so it refers to the page before: anything after an end
        // page is refused, even with the same serial.
        if (ogg_page_serialno(&page) != serial || ended) problem = "more than one stream, expected one";
        ended = ogg_page_eos(&page) != 0;
        consumed += static_cast<std::size_t>(page.header_len + page.body_len);
    }
    // The loop is left only by break or its condition, so the buffer is freed on failure too.
    ogg_sync_clear(&sync);
    // Two kinds of cut: leftover bytes mean a partial page, and a missing end mark means a cut
    // exactly between pages.
    if (problem.empty() && (consumed != bytes.size() || !ended))
        problem = "cut short: the stream's last page is missing";
    return problem;
}

std::string OpenError(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "damaged Vorbis header";
        default: return "not an Ogg Vorbis file (error " + std::to_string(code) + ")";
    }
}

}  // namespace

// Kept on the heap, so the addresses of reader and file stay fixed while vorbisfile uses them,
// even when ownership moves.
struct VorbisStream::Decoder {
    MemoryReader reader;
    OggVorbis_File file{};
    bool open = false;
    ~Decoder() {
        // ov_clear is only for a file that opened; a failed open has already cleaned up after
        // itself.
        if (open) ov_clear(&file);
    }
};

VorbisStream::VorbisStream(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::unique_ptr<Decoder> decoder)
    : bytes(std::move(bytes)), decoder(std::move(decoder)) {}

VorbisStream::~VorbisStream() = default;

std::unique_ptr<VorbisStream> VorbisStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                 std::string& error) {
    // Null is treated as empty input and so ends in an ordinary error, not a null dereference.
    if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
    error = CheckPages(*bytes);
    if (!error.empty()) return nullptr;
    return OpenChecked(std::move(bytes), error);
}

std::unique_ptr<VorbisStream> VorbisStream::OpenChecked(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                        std::string& error) {
    if (!bytes) bytes = std::make_shared<const std::vector<std::uint8_t>>();
    error.clear();
    auto decoder = std::make_unique<Decoder>();
    // Stays valid when bytes is moved into the stream below, as only the ownership moves and not
    // the vector.
    decoder->reader.bytes = bytes.get();
    // The close callback is null because there is no file to close; the memory is released by its
    // owners.
    const ov_callbacks callbacks{&MemoryReader::Read, &MemoryReader::Seek, nullptr, &MemoryReader::Tell};
    if (const int opened = ov_open_callbacks(&decoder->reader, &decoder->file, nullptr, 0, callbacks); opened != 0) {
        error = OpenError(opened);
        return nullptr;
    }
    // Set before the checks below, so their early returns also clear the file through the
    // destructor.
    decoder->open = true;
    const vorbis_info* info = ov_info(&decoder->file, 0);
    if (info->channels != 1 && info->channels != 2) {
        error = std::to_string(info->channels) + " channels, expected mono or stereo";
        return nullptr;
    }
    if (info->rate <= 0 || info->rate > 384000) {
        error = "sample rate " + std::to_string(info->rate) + " out of range";
        return nullptr;
    }
    const ogg_int64_t frames = ov_pcm_total(&decoder->file, 0);
    // ov_pcm_total reports failure as a negative number, so this covers both an error and an empty
    // stream.
    if (frames <= 0) {
        error = "no sound in the stream";
        return nullptr;
    }
    std::unique_ptr<VorbisStream> stream(new VorbisStream(std::move(bytes), std::move(decoder)));
    stream->channels = info->channels;
    stream->sampleRate = static_cast<int>(info->rate);
    stream->frames = frames;
    return stream;
}

// wanted counts frames, so out needs room for wanted * channels values. Fewer frames than asked
// mean the end was reached, 0 that nothing was left, and -1 a decoding error, even if some frames
// were already written.
long VorbisStream::Read(std::int16_t* out, long wanted) {
    long written = 0;
    while (written < wanted) {
        float** pcm = nullptr;
        int link = 0;
        // One call may give fewer frames than asked, hence the loop with the remaining count.
        const long got = ov_read_float(&decoder->file, &pcm, static_cast<int>(wanted - written), &link);
        if (got == 0) break;
        if (got < 0) return -1;
        // vorbisfile gives one array per channel; the inner loop interleaves them, so stereo comes
        // out left, right, left, right.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) *out++ = AudioClip::Pcm16(pcm[c][i]);
        written += got;
    }
    return written;
}

bool VorbisStream::Rewind() { return ov_pcm_seek(&decoder->file, 0) == 0; }

}  // namespace engine
