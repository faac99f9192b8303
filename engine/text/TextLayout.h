#pragma once

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32.0f;     // pixels; rounded to whole pixels for the atlas
    float minFontSize = 0.0f;   // best fit: shrink as far as this when the text does not fit; 0 is off
    FontStyle fontStyle = FontStyle::Regular;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;   // times the font's own line height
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
};

struct TextLayoutResult {
    float width = 0.0f;   // widest line, trailing spaces left out
    float height = 0.0f;  // top of the first line to the bottom of the last
    int pixelSize = 0;    // the size used, after best fit
    int lineCount = 0;
    bool fits = true;     // false when even the smallest allowed size overflows the box
};

// Lays UTF-8 text out in a box: lines break at '\n' and, when wrapping, at spaces, after
// hyphens and between Chinese characters (a word longer than the line is cut where it
// overflows). Codepoints are placed in the order given: right-to-left text arrives here
// already in visual order. Zero-width format characters (U+FEFF left by Arabic shaping,
// joiners, direction marks) take no space and draw nothing. A box size of 0 means no
// limit on that axis; alignment then hangs the text around that edge.
// The scratch buffers are kept, so laying out text seen before allocates nothing.
class TextLayout {
public:
    TextLayout(FontLibrary& fonts, GlyphAtlas& atlas);
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // Clears `quads` and fills it; the vector's capacity is reused.
    TextLayoutResult Layout(std::string_view utf8, float boxWidth, float boxHeight, const TextStyle& style,
                            std::vector<GlyphQuad>& quads);
    // The same measurement without producing quads or rasterising glyphs.
    TextLayoutResult Measure(std::string_view utf8, float boxWidth, float boxHeight, const TextStyle& style);

    static bool IsZeroWidthFormat(char32_t codepoint);
    const GlyphAtlas& glyphAtlas() const { return atlas; }

private:
    struct Item {
        char32_t codepoint = 0;
        FontFaceId face = NO_FACE;
        float advance = 0.0f;     // fraction of the size
        float kernBefore = 0.0f;  // fraction of the size, against the previous item
        bool space = false;       // breakable blank
        bool newline = false;
        bool breakBefore = false; // a line may start here without a space
    };
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        float width = 0.0f;
    };

    void BuildItems(std::string_view utf8, FontStyle fontStyle);
    void BreakLines(int pixelSize, float boxWidth, bool wrap);
    TextLayoutResult Fit(float boxWidth, float boxHeight, const TextStyle& style);
    TextLayoutResult MeasureLines(int pixelSize, float boxWidth, float boxHeight) const;
    std::size_t SkipSpaces(std::size_t index) const;

    FontLibrary& fonts;
    GlyphAtlas& atlas;
    FontMetrics metrics;
    std::vector<char32_t> codepoints;
    std::vector<Item> items;
    std::vector<Line> lines;
};

}  // namespace engine
