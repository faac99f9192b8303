/*
 * Encodes a mono sample buffer into a complete Ogg Vorbis stream held in memory, which can then be
 * written to disk in one go. Samples enter the Vorbis analysis state in blocks, finished packets
 * pass into a single Ogg stream, and its pages are appended to a byte vector. The three header
 * packets have to go in before any audio. An empty vector means the encoder refused its settings,
 * and WriteOgg turns that into false before it opens the file.
 */
#include "OggFile.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace sfx {

namespace {

constexpr int STREAM_SERIAL = 0x52494e47;  // "RING"
constexpr long BLOCK_FRAMES = 4096;

// A page points into memory owned by the Ogg stream, so its bytes are copied before the next
// libogg call can reuse them.
void Append(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int sampleRate, float quality) {
    std::vector<std::uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, STREAM_SERIAL);

    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    ogg_page page;
    // The headers on pages of their own, as decoders expect.
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    size_t at = 0;
    bool ended = false;
    while (!ended) {
        // 10000 samples go in as 4096, 4096 and 1808 frames, then a pass of 0.
        const long frames = static_cast<long>(std::min<size_t>(BLOCK_FRAMES, samples.size() - at));
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(frames));
            std::copy_n(samples.begin() + static_cast<long>(at), frames, buffer[0]);
            at += static_cast<size_t>(frames);
        }
        // Zero frames marks the end of the stream.
        vorbis_analysis_wrote(&dsp, static_cast<int>(frames));
        // One write may complete no block or several, so all that are ready are drained before
        // more samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    ended = ended || ogg_page_eos(&page) != 0;
                }
            }
        }
    }

    // Torn down in reverse order of setup, because the block refers to the dsp state and that
    // refers to info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality) {
    const std::vector<std::uint8_t> bytes = EncodeOgg(samples, sampleRate, quality);
    if (bytes.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace sfx
