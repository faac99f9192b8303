#pragma once

#include <string>
#include <string_view>

namespace sdk {

// The platform's Arabic shaping routine, through FriBidi. It turns logical text into what
// the text renderer draws left to right: Arabic, Persian and Urdu letters in their joined
// (presentation) forms with lam-alef ligatures, and each line in visual order by the
// Unicode bidirectional algorithm, so Hebrew and Arabic read right to left while Latin
// runs and numbers inside them keep their own order. The paragraph direction of each line
// follows its first strong letter, so plain Latin text comes back unchanged.
class ArabicShaper {
public:
    // showTashkeel keeps the Arabic diacritic marks (harakat), false drops them;
    // useHinduNumbers writes the digits 0-9 as the Arabic-Indic digits U+0660-U+0669.
    static std::string Shape(std::string_view text, bool showTashkeel, bool useHinduNumbers);

    static bool IsTashkeel(char32_t codepoint);
};

}  // namespace sdk
