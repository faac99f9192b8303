#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool IsCjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FDF) ||   // radicals
           (cp >= 0x3000 && cp <= 0x30FF) ||   // CJK punctuation, kana
           (cp >= 0x3100 && cp <= 0x31FF) ||   // bopomofo, kana extensions
           (cp >= 0x3400 && cp <= 0x4DBF) ||   // extension A
           (cp >= 0x4E00 && cp <= 0x9FFF) ||   // unified ideographs
           (cp >= 0xAC00 && cp <= 0xD7AF) ||   // hangul syllables
           (cp >= 0xF900 && cp <= 0xFAFF) ||   // compatibility ideographs
           (cp >= 0xFF00 && cp <= 0xFFEF) ||   // full-width forms
           (cp >= 0x20000 && cp <= 0x3FFFF);   // supplementary ideographs
}

// Punctuation that must stay at the end of the line it closes.
bool NoBreakBefore(char32_t cp) {
    switch (cp) {
        case U',': case U'.': case U'!': case U'?': case U':': case U';': case U')': case U']':
        case U'\u3001': case U'\u3002': case U'\u300D': case U'\u300F': case U'\u3011':
        case U'\uFF01': case U'\uFF09': case U'\uFF0C': case U'\uFF0E': case U'\uFF1A': case U'\uFF1B':
        case U'\uFF1F':
            return true;
        default:
            return false;
    }
}

bool IsBreakableSpace(char32_t cp) {
    return cp == U' ' || cp == U'\t' || cp == U'\u3000' || cp == U'\u200B' || (cp >= 0x2000 && cp <= 0x200A && cp != 0x2007);
}

}  // namespace

TextLayout::TextLayout(FontLibrary& fonts, GlyphAtlas& atlas) : fonts(fonts), atlas(atlas) {}

bool TextLayout::IsZeroWidthFormat(char32_t cp) {
    if (cp < 0x20) return cp != U'\n' && cp != U'\t';
    if (cp >= 0x7F && cp <= 0x9F) return true;
    return cp == 0x00AD || cp == 0x034F || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 ||
           cp == 0x17B5 || (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3164 ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0xFFA0 || (cp >= 0xFFF0 && cp <= 0xFFF8) ||
           (cp >= 0x1BCA0 && cp <= 0x1BCA3) || (cp >= 0x1D173 && cp <= 0x1D17A) ||
           (cp >= 0xE0000 && cp <= 0xE0FFF);
}

void TextLayout::BuildItems(std::string_view utf8, FontStyle fontStyle) {
    Utf8::Decode(utf8, codepoints);
    items.clear();
    metrics = fonts.Metrics(fonts.PrimaryFace(fontStyle));
    std::uint32_t previousGlyph = 0;
    FontFaceId previousFace = NO_FACE;
    for (char32_t cp : codepoints) {
        Item item;
        item.codepoint = cp;
        if (cp == U'\n') {
            item.newline = true;
            items.push_back(item);
            previousFace = NO_FACE;
            continue;
        }
        // A zero-width space is the one format character that still matters: it allows a break.
        if (IsZeroWidthFormat(cp) && cp != U'\u200B') continue;
        item.space = IsBreakableSpace(cp);
        if (cp == U'\u200B') {
            items.push_back(item);
            continue;
        }
        // Tabs are drawn as plain spaces.
        const FontGlyphInfo& info = fonts.Resolve(cp == U'\t' ? U' ' : cp, fontStyle);
        if (info.face == NO_FACE) continue;
        item.face = info.face;
        item.advance = info.advance;
        if (info.face == previousFace) item.kernBefore = fonts.Kerning(info.face, previousGlyph, info.glyphIndex);
        if (!items.empty() && !item.space) {
            const Item& previous = items.back();
            item.breakBefore = !previous.newline && !previous.space && !NoBreakBefore(cp) &&
                               (IsCjk(cp) || IsCjk(previous.codepoint) || previous.codepoint == U'-');
        }
        previousFace = info.face;
        previousGlyph = info.glyphIndex;
        items.push_back(item);
    }
}

std::size_t TextLayout::SkipSpaces(std::size_t index) const {
    while (index < items.size() && items[index].space) ++index;
    return index;
}

void TextLayout::BreakLines(int pixelSize, float boxWidth, bool wrap) {
    lines.clear();
    if (items.empty()) return;
    const float size = static_cast<float>(pixelSize);
    const bool limited = wrap && boxWidth > 0.0f;
    // Rounding slack, so text measured to exactly the box width still fits on one line.
    const float limit = boxWidth + 0.01f;

    std::size_t lineStart = 0;
    float pen = 0.0f;
    float contentWidth = 0.0f;
    std::size_t breakEnd = 0;  // where the line may end, 0: nowhere yet
    float breakWidth = 0.0f;
    std::size_t i = 0;
    while (i < items.size()) {
        const Item& item = items[i];
        if (item.newline) {
            lines.push_back({lineStart, i, contentWidth});
            lineStart = i + 1;
            pen = contentWidth = 0.0f;
            breakEnd = 0;
            ++i;
            continue;
        }
        const float advance = (i > lineStart ? item.kernBefore : 0.0f) * size + item.advance * size;
        if (item.space) {
            if (i > lineStart && !items[i - 1].space) {
                breakEnd = i;
                breakWidth = contentWidth;
            }
            pen += advance;
            ++i;
            continue;
        }
        if (i > lineStart && item.breakBefore) {
            breakEnd = i;
            breakWidth = contentWidth;
        }
        if (limited && i > lineStart && pen + advance > limit) {
            if (breakEnd > lineStart) {
                lines.push_back({lineStart, breakEnd, breakWidth});
                lineStart = SkipSpaces(breakEnd);
            } else {
                lines.push_back({lineStart, i, contentWidth});
                lineStart = i;
            }
            // Lay the carried-over part out again from the start of the new line.
            i = lineStart;
            pen = contentWidth = 0.0f;
            breakEnd = 0;
            continue;
        }
        pen += advance;
        contentWidth = pen;
        ++i;
    }
    lines.push_back({lineStart, items.size(), contentWidth});
}

TextLayoutResult TextLayout::MeasureLines(int pixelSize, float boxWidth, float boxHeight) const {
    TextLayoutResult result;
    result.pixelSize = pixelSize;
    result.lineCount = static_cast<int>(lines.size());
    if (lines.empty()) return result;
    const float size = static_cast<float>(pixelSize);
    for (const Line& line : lines) result.width = std::max(result.width, line.width);
    result.height = (metrics.ascender + metrics.descender) * size +
                    static_cast<float>(lines.size() - 1) * metrics.lineHeight * size;
    result.fits = (boxWidth <= 0.0f || result.width <= boxWidth + 0.01f) &&
                  (boxHeight <= 0.0f || result.height <= boxHeight + 0.01f);
    return result;
}

TextLayoutResult TextLayout::Fit(float boxWidth, float boxHeight, const TextStyle& style) {
    const int maxSize = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, GlyphAtlas::MAX_PIXEL_SIZE);
    metrics.lineHeight *= style.lineSpacing > 0.0f ? style.lineSpacing : 1.0f;
    BreakLines(maxSize, boxWidth, style.wrap);
    TextLayoutResult result = MeasureLines(maxSize, boxWidth, boxHeight);
    const int minSize = std::clamp(static_cast<int>(std::ceil(style.minFontSize)), 1, maxSize);
    if (result.fits || style.minFontSize <= 0.0f || minSize >= maxSize) return result;

    // Wrapping makes fit only roughly monotonic in size, which a bisection tolerates: it
    // may settle a pixel low, never on a size that overflows.
    int low = minSize;
    int high = maxSize - 1;
    int best = minSize;
    while (low <= high) {
        const int mid = (low + high) / 2;
        BreakLines(mid, boxWidth, style.wrap);
        if (MeasureLines(mid, boxWidth, boxHeight).fits) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    BreakLines(best, boxWidth, style.wrap);
    return MeasureLines(best, boxWidth, boxHeight);
}

TextLayoutResult TextLayout::Measure(std::string_view utf8, float boxWidth, float boxHeight, const TextStyle& style) {
    BuildItems(utf8, style.fontStyle);
    return Fit(boxWidth, boxHeight, style);
}

TextLayoutResult TextLayout::Layout(std::string_view utf8, float boxWidth, float boxHeight, const TextStyle& style,
                                    std::vector<GlyphQuad>& quads) {
    quads.clear();
    BuildItems(utf8, style.fontStyle);
    const TextLayoutResult result = Fit(boxWidth, boxHeight, style);
    if (lines.empty()) return result;

    const float size = static_cast<float>(result.pixelSize);
    const float inverse = 1.0f / static_cast<float>(atlas.PageSize());
    float top = 0.0f;
    if (style.alignV == TextAlignV::Middle) top = (boxHeight - result.height) * 0.5f;
    if (style.alignV == TextAlignV::Bottom) top = boxHeight - result.height;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const float baseline = std::round(top + metrics.ascender * size + static_cast<float>(l) * metrics.lineHeight * size);
        float pen = 0.0f;
        if (style.alignH == TextAlignH::Center) pen = (boxWidth - line.width) * 0.5f;
        if (style.alignH == TextAlignH::Right) pen = boxWidth - line.width;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Item& item = items[i];
            if (i > line.begin) pen += item.kernBefore * size;
            if (!item.space && item.face != NO_FACE) {
                const AtlasGlyph* glyph = atlas.Glyph(item.face, item.codepoint, result.pixelSize);
                if (glyph && glyph->width > 0) {
                    GlyphQuad quad;
                    quad.x0 = std::round(pen) + static_cast<float>(glyph->bearingX);
                    quad.y0 = baseline - static_cast<float>(glyph->bearingY);
                    quad.x1 = quad.x0 + static_cast<float>(glyph->width);
                    quad.y1 = quad.y0 + static_cast<float>(glyph->height);
                    quad.u0 = static_cast<float>(glyph->x) * inverse;
                    quad.v0 = static_cast<float>(glyph->y) * inverse;
                    quad.u1 = static_cast<float>(glyph->x + glyph->width) * inverse;
                    quad.v1 = static_cast<float>(glyph->y + glyph->height) * inverse;
                    quad.page = glyph->page;
                    quads.push_back(quad);
                }
            }
            pen += item.advance * size;
        }
    }
    return result;
}

}  // namespace engine
