/*
 * Builds a mono 16-bit WAV file in memory, header first, and writes it with a single call. The Put
 * helpers store numbers low byte first, as RIFF requires, whatever the machine's own byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace sfx {

namespace {

void PutU16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutTag(std::vector<char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    constexpr std::uint16_t CHANNELS = 1;
    constexpr std::uint16_t BITS = 16;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    std::vector<char> file;
    file.reserve(44 + dataBytes);
    PutTag(file, "RIFF");
    // Counts what follows this field: the 44-byte header less its first 8 bytes, plus the data.
    // 100 samples make 200 data bytes, so 236 here.
    PutU32(file, 36 + dataBytes);
    PutTag(file, "WAVE");
    PutTag(file, "fmt ");
    PutU32(file, 16);
    PutU16(file, 1);  // PCM
    PutU16(file, CHANNELS);
    PutU32(file, static_cast<std::uint32_t>(sampleRate));
    PutU32(file, static_cast<std::uint32_t>(sampleRate) * CHANNELS * BITS / 8);
    PutU16(file, CHANNELS * BITS / 8);
    PutU16(file, BITS);
    PutTag(file, "data");
    PutU32(file, dataBytes);
    for (float s : samples) {
        // Clamping comes first, since a value beyond 16 bits would wrap to the opposite sign. 1
        // maps to 32767 and -1 to -32767.
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutU16(file, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

}  // namespace sfx
