#pragma once

#include <string>
#include <string_view>

namespace sdk {

// The platform's Arabic shaping routine. The text stays in logical order, as typed: the
// text layer shapes it (joined letter forms and ligatures from the font, through HarfBuzz)
// and puts each line into visual order only after breaking it into lines, so wrapped
// right-to-left text reads from its first line down. What is left here is what the caller
// chooses: the diacritics, and the digits.
class ArabicShaper {
public:
    // showTashkeel keeps the Arabic diacritic marks (harakat), false drops them;
    // useHinduNumbers writes the digits 0-9 as the Arabic-Indic digits U+0660-U+0669.
    static std::string Shape(std::string_view text, bool showTashkeel, bool useHinduNumbers);

    static bool IsTashkeel(char32_t codepoint);
};

}  // namespace sdk
