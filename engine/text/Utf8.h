#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 to codepoints for the text layer. Bad input never stops decoding: each
// ill-formed sequence (stray continuation byte, overlong form, surrogate, value past
// U+10FFFF, sequence cut short) becomes one U+FFFD, and nothing past the end is read.
class Utf8 {
public:
    static constexpr char32_t REPLACEMENT = U'\uFFFD';

    // Decodes the codepoint starting at `pos` and moves `pos` past it.
    // Call only while pos < text.size().
    static char32_t DecodeNext(std::string_view text, std::size_t& pos);

    // Clears `out`, then fills it; a reused vector does not reallocate for text it has held.
    static void Decode(std::string_view text, std::vector<char32_t>& out);

    // Appends the UTF-8 form of `codepoint` (U+FFFD for surrogates and out-of-range values).
    static void Append(char32_t codepoint, std::string& out);
};

}  // namespace engine
