/*
 * Rewrites UTF-8 text one code point at a time: each is decoded, dropped if it is an unwanted
 * mark, mapped if it is an ASCII digit, and encoded again.
 */
#include "sdk/localization/ArabicShaper.h"

#include "engine/text/Utf8.h"

namespace sdk {

namespace {

constexpr char32_t ARABIC_INDIC_ZERO = U'\u0660';

}  // namespace

bool ArabicShaper::IsTashkeel(char32_t c) {
    return (c >= U'\u064B' && c <= U'\u065F') || c == U'\u0670' || (c >= U'\u06D6' && c <= U'\u06DC') ||
           (c >= U'\u06DF' && c <= U'\u06E4') || c == U'\u06E7' || c == U'\u06E8' || (c >= U'\u06EA' && c <= U'\u06ED');
}

std::string ArabicShaper::Shape(std::string_view text, bool showTashkeel, bool useHinduNumbers) {
    std::string out;
    // An ASCII digit takes one byte and its Arabic-Indic form two, so a text of digits alone
    // doubles.
    out.reserve(text.size() * 2);
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = engine::Utf8::DecodeNext(text, pos);
        if (!showTashkeel && IsTashkeel(c)) continue;
        if (useHinduNumbers && c >= U'0' && c <= U'9') c = ARABIC_INDIC_ZERO + (c - U'0');
        engine::Utf8::Append(c, out);
    }
    return out;
}

}  // namespace sdk
