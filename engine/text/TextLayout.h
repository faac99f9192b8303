#pragma once

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/LineBreaks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct hb_buffer_t;

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32.0f;    // pixels; rounded to whole pixels for the atlas
    float minFontSize = 0.0f;  // best fit: shrink as far as this when the text does not fit; 0 is off
    FontStyle fontStyle = FontStyle::Regular;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;  // times the font's own line height
    bool ellipsis = false;     // cut what still does not fit at the smallest size, ending in "…"
};

// One glyph to draw. Positions are pixels in the layout box: origin at its top-left
// corner, y down. Texture coordinates are fractions of an atlas page, v down from its
// first row.
struct GlyphQuad {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    float u0 = 0.0f;
    float v0 = 0.0f;
    float u1 = 0.0f;
    float v1 = 0.0f;
    int page = 0;
    std::uint32_t cluster = 0;  // index of the first codepoint of the text this glyph draws
};

struct TextLayoutResult {
    float width = 0.0f;   // widest line, trailing spaces left out
    float height = 0.0f;  // top of the first line to the bottom of the last
    int pixelSize = 0;    // the size used, after best fit
    int lineCount = 0;
    // True only when the whole text is shown inside the box at or above the smallest size;
    // a text cut with an ellipsis does not fit.
    bool fits = true;
    bool cut = false;       // lines or their ends were left out, an ellipsis marks where
    int missingGlyphs = 0;  // glyphs no font could draw (shaped to the missing-glyph box)
};

// Lays UTF-8 text out in a box. The text is in logical order, as it is typed: each run of
// one font, script and direction is shaped by HarfBuzz (ligatures, Arabic joining, Indic
// reordering, marks, kerning from the font), the paragraph is broken into lines by
// LineBreaks at '\n' and, when wrapping, where a line may start (a word longer than the line
// is cut between clusters), and only then is each line put into visual order by the Unicode
// bidi algorithm (levels from FriBidi), so wrapped right-to-left text reads from its first
// line down. Zero-width format characters take no space and draw nothing. A box size of 0
// means no limit on that axis; alignment then hangs the text around that edge.
// Fitting, in this order: the largest size from fontSize down to minFontSize at which the
// text fits on its own lines; then, when wrapping, the largest at which it fits wrapped; then,
// at the smallest size, the lines that fit with the last one (and any still too wide) cut and
// ended with an ellipsis when asked, else overflowing the box.
// The scratch buffers are kept, so laying out text seen before allocates nothing.
class TextLayout {
public:
    TextLayout(FontLibrary& fonts, GlyphAtlas& atlas);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Clears `quads` and fills it; the vector's capacity is reused.
    TextLayoutResult Layout(std::string_view utf8, float boxWidth, float boxHeight, const TextStyle& style,
                            std::vector<GlyphQuad>& quads);
    // The same measurement without producing quads or rasterising glyphs.
    TextLayoutResult Measure(std::string_view utf8, float boxWidth, float boxHeight, const TextStyle& style);
    // The text of the last layout as shown: the text itself, or when it was cut, what is left of
    // each line with "…" where it was cut, the lines joined by '\n'.
    std::string ShownText() const;

    static bool IsZeroWidthFormat(char32_t codepoint);
    const GlyphAtlas& glyphAtlas() const { return atlas; }

private:
    struct Item {
        FontFaceId face = NO_FACE;
        std::uint32_t glyph = 0;
        std::uint32_t cluster = 0;  // codepoint index
        float advance = 0.0f;       // fraction of the size
        float offsetX = 0.0f;       // fraction of the size
        float offsetY = 0.0f;       // fraction of the size, up
        std::uint8_t level = 0;     // bidi embedding level, odd = right to left
        bool space = false;         // breakable blank
        bool newline = false;
        bool breakBefore = false;  // a line may start here
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;  // trailing blanks left out
        float width = 0.0f;
        bool ellipsis = false;  // cut: the ellipsis item follows its end
    };

    void BuildItems(std::string_view utf8, FontStyle fontStyle);
    void FindLevels();
    void Shape(std::size_t begin, std::size_t end, FontFaceId face, int script, bool rightToLeft);
    void BreakLines(int pixelSize, float boxWidth, bool wrap);
    void PushLine(std::size_t begin, std::size_t end);
    void VisualOrder(const Line& line);
    TextLayoutResult Fit(float boxWidth, float boxHeight, const TextStyle& style);
    int LargestFitting(int minSize, int maxSize, float boxWidth, float boxHeight, bool wrap);
    void Ellipsize(int pixelSize, float boxWidth, float boxHeight, FontStyle fontStyle);
    TextLayoutResult MeasureLines(int pixelSize, float boxWidth, float boxHeight) const;

    FontLibrary& fonts;
    GlyphAtlas& atlas;
    LineBreaks breaker;
    FontMetrics metrics;
    hb_buffer_t* buffer = nullptr;
    std::vector<char32_t> codepoints;
    std::vector<char32_t> shaped;  // codepoints as handed to HarfBuzz
    std::vector<std::uint8_t> breakBefore;
    std::vector<std::uint8_t> levels;
    std::vector<std::uint32_t> bidiTypes;
    std::vector<std::uint32_t> bidiBrackets;
    std::vector<signed char> bidiLevels;
    std::vector<Item> items;
    std::vector<Line> lines;
    std::vector<std::size_t> order;  // one line's items in visual order
    Item ellipsisItem;
    bool cut = false;
};

}  // namespace engine
