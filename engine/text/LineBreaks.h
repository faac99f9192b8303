#pragma once

#include <cstdint>
#include <vector>

typedef struct _ThBrk ThBrk;

namespace engine {

// Where a line may start, by the Unicode line-breaking rules a game's labels need: after
// spaces, after hyphens, between CJK characters (not before closing punctuation, not after
// opening punctuation), and between Thai words found with libthai's dictionary. Never
// before a combining mark or a joiner, so a line never splits a letter from its marks.
// Main thread only; the scratch buffers are kept.
class LineBreaks {
public:
    LineBreaks();
    ~LineBreaks();
    LineBreaks(const LineBreaks&) = delete;
    LineBreaks& operator=(const LineBreaks&) = delete;

    // breakBefore[i] is 1 when a line may start at text[i] (never for i = 0). Newlines are
    // hard breaks the caller handles; a break is allowed right after one.
    void Find(const std::vector<char32_t>& text, std::vector<std::uint8_t>& breakBefore);

    static bool IsBreakableSpace(char32_t codepoint);
    // Non-spacing, spacing and enclosing marks: they belong to the letter before them.
    static bool IsCombiningMark(char32_t codepoint);

private:
    void FindThai(const std::vector<char32_t>& text, std::size_t begin, std::size_t end,
                  std::vector<std::uint8_t>& breakBefore);

    ThBrk* thai = nullptr;  // opened with the first Thai text: its dictionary takes a while
    bool thaiTried = false;
    std::vector<wchar_t> thaiText;
    std::vector<int> thaiBreaks;
};

}  // namespace engine
