/*
 * Turns UTF-8 text into glyph quads fitted to a box. BuildItems decodes the text, finds breaks and
 * bidi levels, and shapes runs into items kept in logical order and measured in ems. Since items
 * do not depend on the pixel size, Fit can try many sizes by repeating just the line breaking and
 * measuring. Layout then puts each line in visual order and fetches its glyphs from the atlas,
 * while Measure stops after Fit. The working state lives in members that the next call overwrites,
 * and ShownText reads what the last call left.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// What HarfBuzz draws nothing for: controls, and the invisible format characters, which it
// drops itself (a word joiner stands in for the controls, so breaks are not changed).
constexpr char32_t WORD_JOINER = U'\u2060';

// Stands for the ellipsis item in a line's visual order.
constexpr std::size_t ELLIPSIS = SIZE_MAX;

// The three rejected values name no writing system: spaces, digits and most punctuation have them,
// and can join the run of the letters around them.
bool IsRealScript(hb_script_t script) {
    return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

// Marks, joiners and blanks stay in the face of what they follow when it can draw them, so a
// letter and its marks, or an Arabic phrase and its spaces, are shaped together.
bool FollowsPrevious(char32_t cp) {
    return cp == U' ' || cp == U'\u00A0' || TextLayout::IsZeroWidthFormat(cp) || LineBreaks::IsCombiningMark(cp);
}

}  // namespace

TextLayout::TextLayout(FontLibrary& fonts, GlyphAtlas& atlas)
    : fonts(fonts), atlas(atlas), buffer(hb_buffer_create()) {}

TextLayout::~TextLayout() { hb_buffer_destroy(buffer); }

// Newline and tab are left out because BuildItems treats them itself: one becomes an item that
// ends the line, the other a space.
bool TextLayout::IsZeroWidthFormat(char32_t cp) {
    if (cp < 0x20) return cp != U'\n' && cp != U'\t';
    if (cp >= 0x7F && cp <= 0x9F) return true;
    return cp == 0x00AD || cp == 0x034F || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x17B4 ||
           cp == 0x17B5 || (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x200B && cp <= 0x200F) ||
           (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0x3164 ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0xFFA0 || (cp >= 0xFFF0 && cp <= 0xFFF8) ||
           (cp >= 0x1BCA0 && cp <= 0x1BCA3) || (cp >= 0x1D173 && cp <= 0x1D17A) || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

// Embedding levels of every codepoint, paragraph by paragraph (a '\n' ends one); each
// paragraph takes its direction from its first strong letter.
void TextLayout::FindLevels() {
    const std::size_t count = codepoints.size();
    levels.assign(count, 0);
    bidiTypes.resize(count);
    bidiBrackets.resize(count);
    bidiLevels.resize(count);
    std::size_t begin = 0;
    while (begin < count) {
        std::size_t end = begin;
        while (end < count && codepoints[end] != U'\n') ++end;
        const auto length = static_cast<FriBidiStrIndex>(end - begin);
        if (length > 0) {
            // FriBidiChar is 32 bits wide like char32_t, so the codepoints are read in place.
            const auto* text = reinterpret_cast<const FriBidiChar*>(codepoints.data() + begin);
            fribidi_get_bidi_types(text, length, bidiTypes.data() + begin);
            fribidi_get_bracket_types(text, length, bidiTypes.data() + begin, bidiBrackets.data() + begin);
            // FriBidi writes the direction it settled on back into this variable, so it must start
            // neutral for each paragraph, or the first one's direction would pass to the next.
            FriBidiParType direction = FRIBIDI_PAR_ON;
            // A failure leaves the paragraph at level 0: left to right, but whole.
            if (fribidi_get_par_embedding_levels_ex(bidiTypes.data() + begin, bidiBrackets.data() + begin, length,
                                                    &direction, bidiLevels.data() + begin) != 0) {
                for (std::size_t i = begin; i < end; ++i) levels[i] = static_cast<std::uint8_t>(bidiLevels[i]);
            }
        }
        begin = end + 1;
    }
}

// Appends the items of shaped[begin, end) to the list. The range must have one face, one direction
// and no newline. Without a font for the face it appends nothing.
void TextLayout::Shape(std::size_t begin, std::size_t end, FontFaceId face, int script, bool rightToLeft) {
    hb_font_t* font = fonts.Shaper(face);
    if (!font || end <= begin) return;
    hb_buffer_clear_contents(buffer);
    // The whole text goes in with the range marked, so HarfBuzz sees the letters on both sides of
    // the run as context, and clusters come back as indexes into the whole text.
    hb_buffer_add_utf32(buffer, reinterpret_cast<const std::uint32_t*>(shaped.data()), static_cast<int>(shaped.size()),
                        static_cast<unsigned>(begin), static_cast<int>(end - begin));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    if (IsRealScript(static_cast<hb_script_t>(script))) hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
    // Ignorable codepoints are removed, not drawn as blanks, so some codepoints have no item and
    // cluster numbers may skip.
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    // Fills in just what is still unset, such as the language, or the script of a run made of
    // digits and punctuation.
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);

    unsigned glyphCount = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &glyphCount);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &glyphCount);
    // Advances and offsets become fractions of an em: 1024 units in a 2048-unit face is 0.5, which
    // is 10 pixels at size 20.
    const float em = 1.0f / fonts.UnitsPerEm(face);
    const float extra = fonts.ExtraAdvance(face);
    // Matches no real cluster, so the first glyph counts as the start of one.
    std::uint32_t previousCluster = UINT32_MAX;
    for (unsigned k = 0; k < glyphCount; ++k) {
        // Right-to-left runs come back in visual order; items are kept in logical order.
        const unsigned g = rightToLeft ? glyphCount - 1 - k : k;
        Item item;
        item.face = face;
        item.glyph = info[g].codepoint;
        item.cluster = info[g].cluster;
        item.advance = static_cast<float>(position[g].x_advance) * em + extra;
        item.offsetX = static_cast<float>(position[g].x_offset) * em;
        item.offsetY = static_cast<float>(position[g].y_offset) * em;
        item.level = levels[item.cluster];
        item.space = LineBreaks::IsBreakableSpace(codepoints[item.cluster]);
        // Just the first glyph of a cluster carries the break, so a line does not start between a
        // letter and its mark.
        item.breakBefore = item.cluster != previousCluster && breakBefore[item.cluster] != 0;
        previousCluster = item.cluster;
        items.push_back(item);
    }
}

void TextLayout::BuildItems(std::string_view utf8, FontStyle fontStyle) {
    Utf8::Decode(utf8, codepoints);
    items.clear();
    // Must be fetched again for each text: Fit multiplies lineHeight in place, and the line
    // spacing would otherwise pile up from call to call.
    metrics = fonts.Metrics(fonts.PrimaryFace(fontStyle));
    breaker.Find(codepoints, breakBefore);
    FindLevels();
    // Replacements below are one for one, so an index means the same place in codepoints, shaped,
    // levels and breakBefore. The codepoints themselves stay as decoded for ShownText.
    shaped.assign(codepoints.begin(), codepoints.end());
    for (char32_t& cp : shaped) {
        if (cp == U'\t')
            cp = U' ';  // tabs are drawn as plain spaces
        else if (cp < 0x20 && cp != U'\n')
            cp = WORD_JOINER;
        else if (cp >= 0x7F && cp <= 0x9F)
            cp = WORD_JOINER;
    }

    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const std::size_t count = shaped.size();
    std::size_t runStart = 0;
    FontFaceId runFace = NO_FACE;
    hb_script_t runScript = HB_SCRIPT_COMMON;
    std::uint8_t runLevel = 0;
    auto flush = [&](std::size_t end) {
        // An odd embedding level means right to left.
        if (end > runStart && runFace != NO_FACE) Shape(runStart, end, runFace, runScript, (runLevel & 1) != 0);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t cp = shaped[i];
        if (cp == U'\n') {
            // The run before the newline is shaped first, so items stay in text order. Clearing
            // runFace then makes the next codepoint open a new run.
            flush(i);
            Item item;
            item.newline = true;
            item.cluster = static_cast<std::uint32_t>(i);
            items.push_back(item);
            runStart = i + 1;
            runFace = NO_FACE;
            continue;
        }
        const bool zeroWidth = IsZeroWidthFormat(cp);
        FontFaceId face = runFace;
        // A zero-width codepoint stays in the current run without asking the face for it, as it
        // draws nothing. A space stays if the face has it; other codepoints are resolved afresh.
        if (runFace == NO_FACE || !FollowsPrevious(cp) || (!zeroWidth && !fonts.FaceHasGlyph(runFace, cp)))
            face = zeroWidth ? fonts.PrimaryFace(fontStyle) : fonts.Resolve(cp, fontStyle).face;
        const hb_script_t own = hb_unicode_script(unicode, cp);
        // Script splits a run only when both sides have a real one: in "Hello, мир" the comma and
        // space stay with the Latin letters and the Cyrillic starts a new run.
        const bool newRun = runFace == NO_FACE || face != runFace || levels[i] != runLevel ||
                            (IsRealScript(own) && IsRealScript(runScript) && own != runScript);
        if (newRun) {
            flush(i);
            runStart = i;
            runFace = face;
            runLevel = levels[i];
            runScript = IsRealScript(own) ? own : HB_SCRIPT_COMMON;
        } else if (!IsRealScript(runScript) && IsRealScript(own)) {
            // A run that opened with digits or punctuation takes the script of its first letter,
            // so "12 мир" can be shaped as one Cyrillic run.
            runScript = own;
        }
    }
    flush(count);
}

void TextLayout::PushLine(std::size_t begin, std::size_t end) {
    while (end > begin && items[end - 1].space) --end;
    // Trailing spaces are already trimmed, so they do not shift centred or right-aligned lines. An
    // empty range still makes a line, which is how blank lines keep their height. The width is in
    // ems until BreakLines scales it.
    Line line{begin, end, 0.0f};
    for (std::size_t i = begin; i < end; ++i) line.width += items[i].advance;
    lines.push_back(line);
}

// Greedy filling in ems: the box is divided by the size instead of scaling each item, so 200
// pixels at size 20 gives a limit of about 10. No items give no lines, while text ending in a
// newline gets a last empty line.
void TextLayout::BreakLines(int pixelSize, float boxWidth, bool wrap) {
    lines.clear();
    if (items.empty()) return;
    const float size = static_cast<float>(pixelSize);
    const bool limited = wrap && boxWidth > 0.0f;
    // Rounding slack, so text measured to exactly the box width still fits on one line.
    const float limit = (boxWidth + 0.01f) / size;

    std::size_t lineStart = 0;
    std::size_t breakAt = 0;  // where the next line may start, 0: nowhere yet
    float pen = 0.0f;
    std::size_t i = 0;
    while (i < items.size()) {
        const Item& item = items[i];
        if (item.newline) {
            PushLine(lineStart, i);
            lineStart = i + 1;
            pen = 0.0f;
            breakAt = 0;
            ++i;
            continue;
        }
        // Noted before the fit test, so an item that overflows and may itself start a line becomes
        // the break.
        if (i > lineStart && item.breakBefore) breakAt = i;
        // Spaces may hang past the edge, since PushLine trims them. The first item of a line is
        // not tested, so each line takes at least one.
        if (limited && !item.space && i > lineStart && pen + item.advance > limit) {
            // With 1 em letters and a limit of 5, "aaa bbb" overflows at the second b; the break
            // noted at index 4 gives "aaa" and "bbb".
            std::size_t next = breakAt > lineStart ? breakAt : i;
            // Cut a word that does not fit between clusters, never inside one.
            while (breakAt <= lineStart && next > lineStart && items[next].cluster == items[next - 1].cluster) --next;
            // The cluster that opens the line is wider than the box by itself. It is taken whole
            // and overflows, because an empty line here would repeat without end.
            if (next == lineStart) {
                next = i;
                while (next < items.size() && items[next].cluster == items[i].cluster) ++next;
            }
            PushLine(lineStart, next);
            // Spaces at a wrap are skipped, whereas those after a newline stay as indentation.
            lineStart = next;
            while (lineStart < items.size() && items[lineStart].space) ++lineStart;
            // Goes back to the new line's start, so items between the break and the overflow are
            // measured again.
            i = lineStart;
            pen = 0.0f;
            breakAt = 0;
            continue;
        }
        pen += item.advance;
        ++i;
    }
    PushLine(lineStart, items.size());
    // Widths are in pixels from here on.
    for (Line& line : lines) line.width *= size;
}

// Describes the lines left by the last BreakLines, so it must be given the same pixelSize.
TextLayoutResult TextLayout::MeasureLines(int pixelSize, float boxWidth, float boxHeight) const {
    TextLayoutResult result;
    result.pixelSize = pixelSize;
    result.lineCount = static_cast<int>(lines.size());
    // Also keeps lines.size() - 1 below from wrapping round at zero.
    if (lines.empty()) return result;
    const float size = static_cast<float>(pixelSize);
    for (const Item& item : items)
        if (item.glyph == 0 && !item.newline && item.face != NO_FACE) ++result.missingGlyphs;
    for (const Line& line : lines) result.width = std::max(result.width, line.width);
    // With ascender 0.9, descender 0.3 and lineHeight 1.2, three lines at size 20 are 24 + 2 * 24
    // = 72 pixels high.
    result.height = (metrics.ascender + metrics.descender) * size +
                    static_cast<float>(lines.size() - 1) * metrics.lineHeight * size;
    // A box side of zero or less sets no limit.
    result.fits = (boxWidth <= 0.0f || result.width <= boxWidth + 0.01f) &&
                  (boxHeight <= 0.0f || result.height <= boxHeight + 0.01f);
    return result;
}

// The largest size in [minSize, maxSize] at which the text fits, 0 when none does. Wrapping
// makes fit only roughly monotonic in size, which a bisection tolerates: it may settle a pixel
// low, never on a size that overflows.
int TextLayout::LargestFitting(int minSize, int maxSize, float boxWidth, float boxHeight, bool wrap) {
    BreakLines(maxSize, boxWidth, wrap);
    if (MeasureLines(maxSize, boxWidth, boxHeight).fits) return maxSize;
    int low = minSize;
    int high = maxSize - 1;
    int best = 0;
    while (low <= high) {
        // With sizes 10 to 20 where 13 is the largest that fits, this tries 14, 11, 12 and 13.
        const int mid = (low + high) / 2;
        BreakLines(mid, boxWidth, wrap);
        if (MeasureLines(mid, boxWidth, boxHeight).fits) {
            best = mid;
            low = mid + 1;
        } else {
            high = mid - 1;
        }
    }
    // The lines now belong to the last size tried, which need not be this one, so Fit breaks them
    // again.
    return best;
}

// Shrinking comes before wrapping: text that fits unwrapped at any allowed size stays that way,
// even if wrapping would permit a larger size.
TextLayoutResult TextLayout::Fit(float boxWidth, float boxHeight, const TextStyle& style) {
    cut = false;
    const int maxSize = std::clamp(static_cast<int>(std::lround(style.fontSize)), 1, GlyphAtlas::MAX_PIXEL_SIZE);
    // Rounded up, so a minimum of 11.2 gives 12, but held to maxSize. Zero or less means the text
    // does not shrink.
    const int minSize =
        style.minFontSize > 0.0f ? std::clamp(static_cast<int>(std::ceil(style.minFontSize)), 1, maxSize) : maxSize;
    metrics.lineHeight *= style.lineSpacing > 0.0f ? style.lineSpacing : 1.0f;
    const bool canWrap = style.wrap && boxWidth > 0.0f;
    // Sizes start at 1, so 0 can stand for "nothing fits".
    int size = LargestFitting(minSize, maxSize, boxWidth, boxHeight, false);
    bool wrapped = false;
    if (size == 0 && canWrap) {
        size = LargestFitting(minSize, maxSize, boxWidth, boxHeight, true);
        wrapped = true;
    }
    if (size > 0) {
        BreakLines(size, boxWidth, wrapped);
        return MeasureLines(size, boxWidth, boxHeight);
    }
    BreakLines(minSize, boxWidth, canWrap);
    if (style.ellipsis) Ellipsize(minSize, boxWidth, boxHeight, style.fontStyle);
    TextLayoutResult result = MeasureLines(minSize, boxWidth, boxHeight);
    result.cut = cut;
    // Shortened lines may well measure inside the box, but the whole text did not fit.
    result.fits = false;
    return result;
}

// Keeps the lines the box has room for; the last kept line, and any line wider than the box,
// loses clusters from its end until it and an ellipsis fit.
void TextLayout::Ellipsize(int pixelSize, float boxWidth, float boxHeight, FontStyle fontStyle) {
    if (lines.empty()) return;
    const float size = static_cast<float>(pixelSize);
    const FontGlyphInfo& dots = fonts.Resolve(U'\u2026', fontStyle);
    ellipsisItem = Item{};
    ellipsisItem.face = dots.face;
    ellipsisItem.glyph = dots.glyphIndex;
    ellipsisItem.advance = dots.advance;
    // One past the last codepoint, so the ellipsis is not mistaken for a character of the text.
    ellipsisItem.cluster = static_cast<std::uint32_t>(codepoints.size());
    const float dotsWidth = dots.advance * size;
    std::size_t keep = lines.size();
    if (boxHeight > 0.0f) {
        const float first = (metrics.ascender + metrics.descender) * size;
        // Lines that fit below the first: at size 20 with a first line of 24 pixels and a line
        // step of 24, a 60 pixel box has room for 1.5, so two lines are kept. At least one is kept
        // however low the box.
        const float room = std::floor((boxHeight + 0.01f - first) / (metrics.lineHeight * size));
        keep = static_cast<std::size_t>(std::max(1.0f, 1.0f + room));
    }
    const bool dropped = keep < lines.size();
    if (dropped) lines.resize(keep);
    for (std::size_t l = 0; l < lines.size(); ++l) {
        Line& line = lines[l];
        const bool tooWide = boxWidth > 0.0f && line.width > boxWidth + 0.01f;
        if (!tooWide && !(dropped && l + 1 == lines.size())) continue;
        // Without a width limit nothing is removed and the ellipsis is simply added. If the box is
        // narrower than the ellipsis, the line loses everything else.
        const float limit = boxWidth > 0.0f ? boxWidth + 0.01f - dotsWidth : line.width;
        while (line.end > line.begin && line.width > limit) {
            // Whole clusters go at once, so a letter does not lose just its marks.
            const std::uint32_t cluster = items[line.end - 1].cluster;
            while (line.end > line.begin && items[line.end - 1].cluster == cluster) {
                --line.end;
                line.width -= items[line.end].advance * size;
            }
            // Spaces laid bare by the cut go too, so the ellipsis sits right against the last
            // word.
            while (line.end > line.begin && items[line.end - 1].space) {
                --line.end;
                line.width -= items[line.end].advance * size;
            }
        }
        line.width = std::max(line.width, 0.0f) + dotsWidth;
        line.ellipsis = true;
        cut = true;
    }
}

// Uncut text comes back without the wraps the layout made; cut text has a newline between its
// lines.
std::string TextLayout::ShownText() const {
    std::string shown;
    if (!cut) {
        for (char32_t cp : codepoints) Utf8::Append(cp, shown);
        return shown;
    }
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        if (l > 0) shown.push_back('\n');
        if (line.end > line.begin) {
            const std::uint32_t from = items[line.begin].cluster;
            // The line's codepoints end where the first item it left out begins.
            std::uint32_t to =
                line.end < items.size() ? items[line.end].cluster : static_cast<std::uint32_t>(codepoints.size());
            while (to > from && (codepoints[to - 1] == U'\n' || LineBreaks::IsBreakableSpace(codepoints[to - 1]))) --to;
            // Copied from codepoints, not items, so ligatures and characters that HarfBuzz dropped
            // are included.
            for (std::uint32_t c = from; c < to; ++c) Utf8::Append(codepoints[c], shown);
        }
        if (line.ellipsis) shown += "\u2026";
    }
    return shown;
}

// Rule L2 of the bidi algorithm on one line: from the highest level down to the lowest odd
// one, every stretch at that level or above is reversed.
void TextLayout::VisualOrder(const Line& line) {
    order.clear();
    std::uint8_t highest = 0;
    // Stays above any real level when the line has no odd one, so the loop below does not run.
    std::uint8_t lowestOdd = 255;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        order.push_back(i);
        highest = std::max(highest, items[i].level);
        if (items[i].level & 1) lowestOdd = std::min(lowestOdd, items[i].level);
    }
    // For A B 1 2 at levels 1 1 2 2, level 2 gives A B 2 1 and level 1 then gives 1 2 B A: the
    // digits read left to right again.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (std::size_t k = 0; k < order.size();) {
            if (items[order[k]].level < level) {
                ++k;
                continue;
            }
            std::size_t end = k;
            while (end < order.size() && items[order[end]].level >= level) ++end;
            std::reverse(order.begin() + static_cast<std::ptrdiff_t>(k),
                         order.begin() + static_cast<std::ptrdiff_t>(end));
            k = end;
        }
    }
    // The ellipsis goes where the line's reading ends: at the left of a right-to-left line.
    if (line.ellipsis) {
        const bool rightToLeft = line.end > line.begin ? (items[line.begin].level & 1) != 0 : false;
        if (rightToLeft)
            order.insert(order.begin(), ELLIPSIS);
        else
            order.push_back(ELLIPSIS);
    }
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
    // Text higher than the box gets a negative top and spills out evenly above and below.
    if (style.alignV == TextAlignV::Middle) top = (boxHeight - result.height) * 0.5f;
    if (style.alignV == TextAlignV::Bottom) top = boxHeight - result.height;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        // The whole sum is rounded once, so rounding errors do not build up from line to line.
        const float baseline =
            std::round(top + metrics.ascender * size + static_cast<float>(l) * metrics.lineHeight * size);
        float pen = 0.0f;
        if (style.alignH == TextAlignH::Center) pen = (boxWidth - line.width) * 0.5f;
        if (style.alignH == TextAlignH::Right) pen = boxWidth - line.width;
        VisualOrder(line);
        for (std::size_t index : order) {
            const Item& item = index == ELLIPSIS ? ellipsisItem : items[index];
            if (!item.space && item.face != NO_FACE) {
                // The entry is copied into the quad at once, because its position is stale after
                // the atlas is cleared or released.
                const AtlasGlyph* glyph = atlas.Glyph(item.face, item.glyph, result.pixelSize);
                if (glyph && glyph->width > 0) {
                    GlyphQuad quad;
                    // The edge is rounded but the pen is not, so glyphs land on whole pixels while
                    // their spacing does not drift.
                    quad.x0 = std::round(pen + item.offsetX * size) + static_cast<float>(glyph->bearingX);
                    // HarfBuzz offsets and bearingY point up while y grows downwards here, so both
                    // are subtracted.
                    quad.y0 = baseline - std::round(item.offsetY * size) - static_cast<float>(glyph->bearingY);
                    quad.x1 = quad.x0 + static_cast<float>(glyph->width);
                    quad.y1 = quad.y0 + static_cast<float>(glyph->height);
                    quad.u0 = static_cast<float>(glyph->x) * inverse;
                    quad.v0 = static_cast<float>(glyph->y) * inverse;
                    quad.u1 = static_cast<float>(glyph->x + glyph->width) * inverse;
                    quad.v1 = static_cast<float>(glyph->y + glyph->height) * inverse;
                    quad.page = glyph->page;
                    quad.cluster = item.cluster;
                    quads.push_back(quad);
                }
            }
            // Spaces and glyphs with no picture still move the pen.
            pen += item.advance * size;
        }
    }
    return result;
}

}  // namespace engine
