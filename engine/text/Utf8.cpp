#include "engine/text/Utf8.h"

#include <cstdint>

namespace engine {

char32_t Utf8::DecodeNext(std::string_view text, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byteAt(pos++);
    if (lead < 0x80) return lead;

    // Lead byte gives the length and the allowed range of the second byte; the narrowed
    // ranges reject overlong forms, surrogates and values past U+10FFFF up front.
    int extra = 0;
    // Holds the lead byte's payload first, then gains six bits per continuation byte. For E2 82 AC
    // it goes 0x2, 0x82, 0x20AC.
    char32_t value = 0;
    std::uint8_t secondLow = 0x80;
    std::uint8_t secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
        value = lead & 0x0F;
        // E0 9F BF would come to 0x7FF, which fits in two bytes, and ED A0 80 would be the
        // surrogate 0xD800.
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
        value = lead & 0x07;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return REPLACEMENT;  // continuation byte, C0/C1, F5..FF
    }

    for (int i = 0; i < extra; ++i) {
        // The bytes already taken stay consumed, so E2 82 at the end of the text gives one U+FFFD,
        // not two.
        if (pos >= text.size()) return REPLACEMENT;
        const std::uint8_t b = byteAt(pos);
        const std::uint8_t low = i == 0 ? secondLow : 0x80;
        const std::uint8_t high = i == 0 ? secondHigh : 0xBF;
        // The offending byte is left unread: it may start the next character.
        if (b < low || b > high) return REPLACEMENT;
        value = (value << 6) | (b & 0x3F);
        ++pos;
    }
    return value;
}

void Utf8::Decode(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) out.push_back(DecodeNext(text, pos));
}

void Utf8::Append(char32_t codepoint, std::string& out) {
    // Replaced before the length is chosen, so bad values leave through the three-byte branch as
    // EF BF BD.
    if ((codepoint >= 0xD800 && codepoint <= 0xDFFF) || codepoint > 0x10FFFF) codepoint = REPLACEMENT;
    const auto put = [&](unsigned v) { out.push_back(static_cast<char>(v)); };
    if (codepoint < 0x80) {
        put(codepoint);
    } else if (codepoint < 0x800) {
        put(0xC0 | (codepoint >> 6));
        put(0x80 | (codepoint & 0x3F));
    } else if (codepoint < 0x10000) {
        put(0xE0 | (codepoint >> 12));
        put(0x80 | ((codepoint >> 6) & 0x3F));
        put(0x80 | (codepoint & 0x3F));
    } else {
        put(0xF0 | (codepoint >> 18));
        put(0x80 | ((codepoint >> 12) & 0x3F));
        put(0x80 | ((codepoint >> 6) & 0x3F));
        put(0x80 | (codepoint & 0x3F));
    }
}

}  // namespace engine
