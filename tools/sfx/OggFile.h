#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

// Encodes mono float samples as an Ogg Vorbis stream (libvorbisenc, variable bit rate at the
// given quality, -0.1 to 1). The same samples always give the same bytes: the stream's serial
// number is fixed and the encoder takes no other input.
std::vector<std::uint8_t> EncodeOgg(const std::vector<float>& samples, int sampleRate, float quality);
// Writes EncodeOgg's stream to path. Returns false on an encoder or I/O error.
bool WriteOgg(const std::string& path, const std::vector<float>& samples, int sampleRate, float quality);

}  // namespace sfx
