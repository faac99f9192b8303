#pragma once

#include <string>
#include <vector>

namespace sfx {

// Writes mono float samples as a RIFF/WAVE file, PCM 16-bit. Returns false on an I/O error.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace sfx
