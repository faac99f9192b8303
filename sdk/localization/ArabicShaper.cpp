#include "sdk/localization/ArabicShaper.h"

#include <vector>

#include <fribidi.h>

#include "engine/text/Utf8.h"

namespace sdk {

namespace {

constexpr char32_t LAM_ALEF_PLACEHOLDER = U'\uFEFF';
constexpr char32_t ARABIC_INDIC_ZERO = U'\u0660';

// One line (no line breaks inside) through FriBidi, appended to `out` in visual order.
void ShapeLine(std::vector<FriBidiChar>& line, std::string& out) {
    const auto length = static_cast<FriBidiStrIndex>(line.size());
    if (length == 0) return;
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    std::vector<FriBidiArabicProp> joining(line.size());

    fribidi_get_bidi_types(line.data(), length, types.data());
    fribidi_get_bracket_types(line.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    const FriBidiLevel maxLevel =
        fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction, levels.data());
    // Level 0 throughout: a left-to-right line with nothing to join or reorder.
    if (maxLevel != 0) {
        const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
        fribidi_get_joining_types(line.data(), length, joining.data());
        fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
        fribidi_shape(flags, levels.data(), length, joining.data(), line.data());
        // Should the reorder fail, the line stays in logical order: the wrong way round, but whole.
        const FriBidiLevel reordered =
            fribidi_reorder_line(flags, types.data(), length, 0, direction, levels.data(), line.data(), nullptr);
        static_cast<void>(reordered);
    }
    for (FriBidiChar c : line)
        if (c != LAM_ALEF_PLACEHOLDER) engine::Utf8::Append(static_cast<char32_t>(c), out);
}

}  // namespace

bool ArabicShaper::IsTashkeel(char32_t c) {
    return (c >= U'\u064B' && c <= U'\u065F') || c == U'\u0670' || (c >= U'\u06D6' && c <= U'\u06DC') ||
           (c >= U'\u06DF' && c <= U'\u06E4') || c == U'\u06E7' || c == U'\u06E8' ||
           (c >= U'\u06EA' && c <= U'\u06ED');
}

std::string ArabicShaper::Shape(std::string_view text, bool showTashkeel, bool useHinduNumbers) {
    std::string out;
    out.reserve(text.size() * 2);
    std::vector<FriBidiChar> line;
    line.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = engine::Utf8::DecodeNext(text, pos);
        if (c == U'\n') {
            ShapeLine(line, out);
            out.push_back('\n');
            line.clear();
            continue;
        }
        if (!showTashkeel && IsTashkeel(c)) continue;
        if (useHinduNumbers && c >= U'0' && c <= U'9') c = ARABIC_INDIC_ZERO + (c - U'0');
        line.push_back(static_cast<FriBidiChar>(c));
    }
    ShapeLine(line, out);
    return out;
}

}  // namespace sdk
