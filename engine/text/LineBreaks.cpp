/*
 * Fills one byte per codepoint telling whether a line may start there. A first pass judges each
 * codepoint by itself and the one before it; a second cuts out each stretch of Thai, which is
 * written without spaces between words, and adds the word boundaries that libthai reports. The
 * second pass sets bytes and clears none, so it has to run after the first has filled the array.
 * The dictionary handle and scratch buffers belong to the object and are reused from call to call.
 */
#include "engine/text/LineBreaks.h"

#include "engine/core/Log.h"

#include <hb.h>
#include <thai/thbrk.h>
#include <thai/thwbrk.h>

namespace engine {

namespace {

bool IsThai(char32_t cp) { return cp >= 0x0E00 && cp <= 0x0E7F; }

// Hangul syllables lie inside these ranges, so Find pairs this test with IsHangul to take them out
// again.
bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FDF) ||  // radicals
           (cp >= 0x3000 && cp <= 0x30FF) ||  // CJK punctuation, kana
           (cp >= 0x3100 && cp <= 0x31FF) ||  // bopomofo, kana extensions
           (cp >= 0x3400 && cp <= 0x4DBF) ||  // extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||  // unified ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||  // hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||  // compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||  // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

// Korean is written with spaces between words: its syllables break like Latin letters.
bool IsHangul(char32_t cp) { return (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0x1100 && cp <= 0x11FF); }

// Closing punctuation, small kana and the prolonged sound mark stay with what comes before.
bool NoBreakBefore(char32_t cp) {
    switch (cp) {
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U':':
        case U';':
        case U')':
        case U']':
        case U'}':
        case U'%':
        case U'\u2026':
        case U'\u3001':
        case U'\u3002':
        case U'\u3009':
        case U'\u300B':
        case U'\u300D':
        case U'\u300F':
        case U'\u3011':
        case U'\u30FC':
        case U'\u3041':
        case U'\u3043':
        case U'\u3045':
        case U'\u3047':
        case U'\u3049':
        case U'\u3063':
        case U'\u3083':
        case U'\u3085':
        case U'\u3087':
        case U'\u30A1':
        case U'\u30A3':
        case U'\u30A5':
        case U'\u30A7':
        case U'\u30A9':
        case U'\u30C3':
        case U'\u30E3':
        case U'\u30E5':
        case U'\u30E7':
        case U'\uFF01':
        case U'\uFF09':
        case U'\uFF0C':
        case U'\uFF0E':
        case U'\uFF1A':
        case U'\uFF1B':
        case U'\uFF1F': return true;
        default: return false;
    }
}

// Opening punctuation stays with what follows.
bool NoBreakAfter(char32_t cp) {
    switch (cp) {
        case U'(':
        case U'[':
        case U'{':
        case U'\u3008':
        case U'\u300A':
        case U'\u300C':
        case U'\u300E':
        case U'\u3010':
        case U'\uFF08':
        case U'\u00BF':
        case U'\u00A1': return true;
        default: return false;
    }
}

// Codepoints that extend the one before them. Both passes ask this, so the dictionary cannot part
// a letter from its marks either.
bool IsMarkOrJoiner(char32_t cp) {
    return cp == U'\u200D' || cp == U'\u200C' || cp == U'\u034F' || (cp >= 0xFE00 && cp <= 0xFE0F) ||
           LineBreaks::IsCombiningMark(cp);
}

}  // namespace

LineBreaks::LineBreaks() = default;

LineBreaks::~LineBreaks() {
    if (thai) th_brk_delete(thai);
}

bool LineBreaks::IsCombiningMark(char32_t cp) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
        case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
        case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK: return true;
        default: return false;
    }
}

// The no-break space U+00A0 and the figure space U+2007 are left out on purpose: they hold their
// neighbours together. U+200B has no width but does allow a break.
bool LineBreaks::IsBreakableSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\u3000' || cp == U'\u200B' || cp == U'\u1680' ||
           (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007);
}

void LineBreaks::Find(const std::vector<char32_t>& text, std::vector<std::uint8_t>& breakBefore) {
    breakBefore.assign(text.size(), 0);
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char32_t cp = text[i];
        const char32_t previous = text[i - 1];
        // Tested before the prohibitions below, so the line after a newline may start with
        // anything, even closing punctuation.
        if (previous == U'\n') {
            breakBefore[i] = 1;
            continue;
        }
        // No break before a space keeps a run of spaces at the end of its line: in "a  b" only
        // index 3 is set. "a !" gets no break at all.
        if (cp == U'\n' || IsBreakableSpace(cp) || IsMarkOrJoiner(cp) || NoBreakBefore(cp)) continue;
        if (previous == U'\u200D' || NoBreakAfter(previous)) continue;
        if (IsBreakableSpace(previous)) {
            breakBefore[i] = 1;
        } else if (previous == U'-' || previous == U'\u2010' || previous == U'/') {
            // "x2-3" keeps its digits together; a word after a hyphen may start a line.
            breakBefore[i] = !(cp >= U'0' && cp <= U'9');
        } else if ((IsCjk(cp) && !IsHangul(cp)) || (IsCjk(previous) && !IsHangul(previous))) {
            // One CJK neighbour is enough, so a Latin letter beside an ideograph breaks on either
            // side.
            breakBefore[i] = 1;
        }
    }
    // Each stretch is passed whole, since libthai needs the neighbouring letters to find words.
    for (std::size_t i = 0; i < text.size();) {
        if (!IsThai(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsThai(text[end])) ++end;
        FindThai(text, i, end, breakBefore);
        i = end;
    }
}

void LineBreaks::FindThai(const std::vector<char32_t>& text, std::size_t begin, std::size_t end,
                          std::vector<std::uint8_t>& breakBefore) {
    // Kept apart from the handle, so a dictionary that fails to load is tried and logged once per
    // object, not for each text.
    if (!thaiTried) {
        thaiTried = true;
        thai = th_brk_new(nullptr);
        if (!thai) Log::Warning("LineBreaks: libthai's dictionary did not load; Thai lines break at spaces only");
    }
    if (!thai) return;
    thaiText.assign(text.begin() + static_cast<std::ptrdiff_t>(begin), text.begin() + static_cast<std::ptrdiff_t>(end));
    // libthai reads a zero-terminated string.
    thaiText.push_back(0);
    thaiBreaks.resize(thaiText.size());
    const int found = th_brk_wc_find_breaks(thai, thaiText.data(), thaiBreaks.data(), thaiBreaks.size());
    for (int k = 0; k < found; ++k) {
        // Positions count from the start of the stretch: with begin 10, a break at 4 means
        // text[14]. Breaks at the stretch's own edges are ignored, because the first pass has
        // settled those.
        const std::size_t at = begin + static_cast<std::size_t>(thaiBreaks[static_cast<std::size_t>(k)]);
        if (at > begin && at < end && !IsMarkOrJoiner(text[at])) breakBefore[at] = 1;
    }
}

}  // namespace engine
