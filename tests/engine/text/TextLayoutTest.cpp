/*
 * Lays out short texts and checks the quads, sizes and line counts that come back. Layout() puts
 * the glyphs it needs into the atlas and fills a vector of quads, while Measure() returns only the
 * numbers. Glyph sizes depend on the fonts, so many checks compare two layouts of the same text,
 * or a layout with its box, instead of fixed pixel positions. The order of glyphs is checked
 * through each quad's cluster, the index of the codepoint it came from. Three tables drive the
 * cases for invisible characters, shaping and fitting.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace engine;

class TextLayoutTest : public ::testing::Test {
protected:
    // One library for all tests of the fixture, while GoogleTest makes a new fixture object, and
    // so an empty atlas, for each test.
    static FontLibrary& Fonts() {
        static FontLibrary fonts;
        return fonts;
    }
    // Must stay above the layout, which is built from it: members are constructed in the order
    // they are declared.
    GlyphAtlas atlas{Fonts(), 1024};
    TextLayout layout{Fonts(), atlas};
    // Each Layout() call replaces the contents, so a test that needs an earlier result copies it
    // first.
    std::vector<GlyphQuad> quads;

    static TextStyle Style(float size, TextAlignH h = TextAlignH::Left, TextAlignV v = TextAlignV::Top) {
        TextStyle style;
        style.fontSize = size;
        style.alignH = h;
        style.alignV = v;
        return style;
    }

    // The extremes are those of the quads' edges. An empty list returns the start value, 1e9 here
    // and -1e9 in InkRight().
    static float InkLeft(const std::vector<GlyphQuad>& q) {
        float v = 1e9f;
        for (const GlyphQuad& g : q) v = std::min(v, g.x0);
        return v;
    }
    static float InkRight(const std::vector<GlyphQuad>& q) {
        float v = -1e9f;
        for (const GlyphQuad& g : q) v = std::max(v, g.x1);
        return v;
    }
    static float InkTop(const std::vector<GlyphQuad>& q) {
        float v = 1e9f;
        for (const GlyphQuad& g : q) v = std::min(v, g.y0);
        return v;
    }
    // Lines are told apart by their glyphs' bottoms: capitals and lower-case letters without descenders sit on the
    // baseline.
    static std::vector<float> Baselines(const std::vector<GlyphQuad>& q) {
        // The set sorts the bottoms from the top line down and merges equal ones. Equal means the
        // same float exactly, with no tolerance.
        std::set<float> rows;
        for (const GlyphQuad& g : q) rows.insert(g.y1);
        return {rows.begin(), rows.end()};
    }
};

struct ZeroWidthCase {
    const char* name;
    const char* utf8;
};

void PrintTo(const ZeroWidthCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter through WithParamInterface, because TestWithParam would bring in a second
// ::testing::Test base.
class TextLayoutZeroWidth : public TextLayoutTest, public ::testing::WithParamInterface<ZeroWidthCase> {};

TEST_P(TextLayoutZeroWidth, TakesNoSpaceAndDrawsNothing) {
    std::vector<GlyphQuad> plain;
    // Laid out first so that a and b are already in the atlas. After that only the character under
    // test could raise the glyph count.
    const TextLayoutResult plainResult = layout.Layout("ab", 0, 0, Style(32), plain);
    const int glyphsBefore = atlas.GlyphCount();
    // Joined at run time: inside one literal, "\x01" followed by b would be read as the single
    // escape \x01b.
    const std::string text = std::string("a") + GetParam().utf8 + "b";
    const TextLayoutResult result = layout.Layout(text, 0, 0, Style(32), quads);
    // Not even looked up: a font that maps it to a visible box must not get the chance.
    EXPECT_EQ(atlas.GlyphCount(), glyphsBefore);
    // Stops here on a different count, since the loop indexes both lists together.
    ASSERT_EQ(quads.size(), plain.size());
    EXPECT_FLOAT_EQ(result.width, plainResult.width);
    for (std::size_t i = 0; i < quads.size(); ++i) EXPECT_FLOAT_EQ(quads[i].x0, plain[i].x0);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, TextLayoutZeroWidth,
    ::testing::Values(ZeroWidthCase{"ZeroWidthNoBreakSpace", "\xEF\xBB\xBF"},
                      ZeroWidthCase{"ZeroWidthSpace", "\xE2\x80\x8B"}, ZeroWidthCase{"ZeroWidthJoiner", "\xE2\x80\x8D"},
                      ZeroWidthCase{"RightToLeftMark", "\xE2\x80\x8F"},
                      ZeroWidthCase{"PopDirectionalFormatting", "\xE2\x80\xAC"},
                      ZeroWidthCase{"SoftHyphen", "\xC2\xAD"}, ZeroWidthCase{"VariationSelector", "\xEF\xB8\x8F"},
                      ZeroWidthCase{"ControlCharacter", "\x01"}),
    [](const ::testing::TestParamInfo<ZeroWidthCase>& info) { return std::string(info.param.name); });

// Shaped Arabic: lam-alef ligature, then the U+FEFF placeholder the shaping leaves, then a lam.
TEST_F(TextLayoutTest, ShapedArabicSkipsThePlaceholder) {
    // Three codepoints go in, U+FEFB, U+FEFF and U+FEDF, and two quads come out.
    const TextLayoutResult withPlaceholder =
        layout.Layout("\xEF\xBB\xBB\xEF\xBB\xBF\xEF\xBB\x9F", 0, 0, Style(32), quads);
    EXPECT_EQ(quads.size(), 2u);
    std::vector<GlyphQuad> without;
    const TextLayoutResult plain = layout.Layout("\xEF\xBB\xBB\xEF\xBB\x9F", 0, 0, Style(32), without);
    EXPECT_FLOAT_EQ(withPlaceholder.width, plain.width);
}

TEST_F(TextLayoutTest, CentredLineIsCentredWithinAPixel) {
    const float boxWidth = 500.0f;
    const TextLayoutResult left = layout.Layout("HOH", boxWidth, 100, Style(40), quads);
    const std::vector<GlyphQuad> leftQuads = quads;
    const TextLayoutResult centred = layout.Layout("HOH", boxWidth, 100, Style(40, TextAlignH::Center), quads);
    ASSERT_EQ(centred.lineCount, 1);
    ASSERT_EQ(quads.size(), leftQuads.size());
    const float expectedShift = (boxWidth - left.width) * 0.5f;
    EXPECT_NEAR(quads[0].x0 - leftQuads[0].x0, expectedShift, 1.0f);
    // The ink of a symmetric word has equal margins.
    EXPECT_NEAR(InkLeft(quads), boxWidth - InkRight(quads), 1.0f);
}

TEST_F(TextLayoutTest, RightAlignedLineEndsAtTheRightEdge) {
    const TextLayoutResult result = layout.Layout("HOH", 500, 100, Style(40, TextAlignH::Right), quads);
    // What the advance width has beyond the ink, both sides together. Half of it is taken to lie
    // on the left: for a width of 100 with ink of 94 the ink should start at 500 - 100 + 3 = 403.
    const float sideBearing = result.width - (InkRight(quads) - InkLeft(quads));
    EXPECT_LE(InkRight(quads), 500.0f + 1.0f);
    EXPECT_NEAR(InkLeft(quads), 500.0f - result.width + sideBearing * 0.5f, 1.5f);
}

TEST_F(TextLayoutTest, VerticalAlignmentMovesTheBlock) {
    const float boxHeight = 300.0f;
    const TextLayoutResult top = layout.Layout("Ring\nfall", 400, boxHeight, Style(32), quads);
    // Kept as a number, because the next layouts refill the quads.
    const float topInk = InkTop(quads);
    ASSERT_EQ(top.lineCount, 2);
    layout.Layout("Ring\nfall", 400, boxHeight, Style(32, TextAlignH::Left, TextAlignV::Middle), quads);
    // The free height is split in two for the middle and used whole for the bottom. A block 80
    // high in the box of 300 moves by 110 and by 220.
    EXPECT_NEAR(InkTop(quads) - topInk, (boxHeight - top.height) * 0.5f, 1.0f);
    layout.Layout("Ring\nfall", 400, boxHeight, Style(32, TextAlignH::Left, TextAlignV::Bottom), quads);
    EXPECT_NEAR(InkTop(quads) - topInk, boxHeight - top.height, 1.0f);
}

TEST_F(TextLayoutTest, LongTextWrapsWithinTheWidth) {
    const float boxWidth = 220.0f;
    const TextLayoutResult result =
        layout.Layout("HOLD TO SMASH THE RINGS AND DRIVE THE BALL DOWN THE TOWER", boxWidth, 0, Style(28), quads);
    EXPECT_GE(result.lineCount, 3);
    EXPECT_LE(result.width, boxWidth);
    EXPECT_LE(InkRight(quads), boxWidth + 1.0f);
    EXPECT_GE(InkLeft(quads), 0.0f);
    EXPECT_EQ(static_cast<int>(Baselines(quads).size()), result.lineCount);
}

TEST_F(TextLayoutTest, WrapsAtSpacesNotInsideWords) {
    // A box width of 0 sets no limit, so this gives the natural width of two words. One pixel more
    // holds them but not the third.
    const TextLayoutResult firstTwo = layout.Measure("AAAA BBBB", 0, 0, Style(30));
    const TextLayoutResult result = layout.Layout("AAAA BBBB CCCC", firstTwo.width + 1.0f, 0, Style(30), quads);
    ASSERT_EQ(result.lineCount, 2);
    // Spaces make no quads, so three words of four letters give 12. The first eight belong to the
    // top line, and quads[8] is the first C.
    ASSERT_EQ(quads.size(), 12u);
    const std::vector<float> rows = Baselines(quads);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(std::count_if(quads.begin(), quads.end(), [&](const GlyphQuad& q) { return q.y1 == rows[0]; }), 8);
    // The carried word starts at the left edge, its leading space dropped.
    EXPECT_NEAR(quads[8].x0, quads[0].x0, 1.0f);
}

TEST_F(TextLayoutTest, OverlongWordAndChineseAreCutToFit) {
    const float boxWidth = 120.0f;
    // Neither text has a space. The first is one long word that must be cut between letters, the
    // second ten Chinese characters that may break between one another.
    for (const char* text : {"WWWWWWWWWWWWWWWW",
                             "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87"
                             "\xE4\xB8\xAD\xE6\x96\x87\xE4\xB8\xAD\xE6\x96\x87"}) {
        const TextLayoutResult result = layout.Layout(text, boxWidth, 0, Style(30), quads);
        EXPECT_GT(result.lineCount, 1) << text;
        EXPECT_LE(result.width, boxWidth) << text;
        EXPECT_LE(InkRight(quads), boxWidth + 1.0f) << text;
    }
}

TEST_F(TextLayoutTest, NewlinesBreakEvenWithoutWrapping) {
    TextStyle style = Style(30);
    style.wrap = false;
    // The box is only 10 wide, but with wrapping off just the two newlines make lines. The empty
    // middle one counts as a line and draws nothing.
    const TextLayoutResult result = layout.Layout("A\n\nB", 10, 0, style, quads);
    EXPECT_EQ(result.lineCount, 3);
    ASSERT_EQ(quads.size(), 2u);
    const TextLayoutResult one = layout.Measure("A", 0, 0, style);
    // A and B stand on the first and third lines, so their distance is two line steps, the same as
    // the height that two more lines add to one.
    EXPECT_NEAR(result.height - one.height, quads[1].y1 - quads[0].y1, 1.0f);
}

TEST_F(TextLayoutTest, BestFitShrinksALongLabelIntoItsBox) {
    const char* label = "Fortsetzen ohne Werbung und Belohnung verdoppeln";
    const float boxWidth = 300.0f;
    const float boxHeight = 80.0f;
    TextStyle style = Style(48, TextAlignH::Center, TextAlignV::Middle);

    // No smallest size is set yet, so the text stays at 48 and reports that it does not fit.
    const TextLayoutResult fixed = layout.Measure(label, boxWidth, boxHeight, style);
    EXPECT_FALSE(fixed.fits);
    EXPECT_EQ(fixed.pixelSize, 48);

    // A smallest size above zero is what allows shrinking.
    style.minFontSize = 12;
    const TextLayoutResult fitted = layout.Layout(label, boxWidth, boxHeight, style, quads);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.pixelSize, 48);
    EXPECT_GE(fitted.pixelSize, 12);
    EXPECT_LE(fitted.height, boxHeight);
    EXPECT_LE(fitted.width, boxWidth);
    EXPECT_GE(InkTop(quads), 0.0f);
    // One pixel larger would not fit.
    style.fontSize = static_cast<float>(fitted.pixelSize + 1);
    // Zero turns shrinking off again, so only the one larger size is tried. This shows that the
    // size chosen was the largest that fits, not just one that does.
    style.minFontSize = 0;
    EXPECT_FALSE(layout.Measure(label, boxWidth, boxHeight, style).fits);

    // A box too small for even the smallest size keeps the smallest size and says so.
    style.fontSize = 48;
    style.minFontSize = 20;
    // A box 10 high cannot hold a line at 20 pixels, the smallest size allowed.
    const TextLayoutResult overflow = layout.Measure(label, boxWidth, 10, style);
    EXPECT_FALSE(overflow.fits);
    EXPECT_EQ(overflow.pixelSize, 20);
}

TEST_F(TextLayoutTest, KerningTightensPairsInFacesThatHaveIt) {
    // Uses a library of its own with a named family, because the face the shared one picks need
    // not have kerning for this pair.
    FontLibrary dejaVu(FontSources::SystemOnly, "DejaVu Sans");
    GlyphAtlas dejaVuAtlas(dejaVu, 256);
    TextLayout dejaVuLayout(dejaVu, dejaVuAtlas);
    const float pair = dejaVuLayout.Measure("AV", 0, 0, Style(40)).width;
    // With a space between them A and V are not kerned as a pair. Taking the space's own width off
    // leaves what the two letters need side by side without kerning.
    const float apart =
        dejaVuLayout.Measure("A V", 0, 0, Style(40)).width - dejaVuLayout.Measure(" ", 0, 0, Style(40)).width;
    EXPECT_LT(pair, apart - 1.0f);
}

TEST_F(TextLayoutTest, MixedScriptsDrawEveryVisibleGlyph) {
    // Latin, Cyrillic, Arabic (lam-alef is one ligature, then beh), Hebrew, Chinese.
    const char* text = "Ab \xD0\x96\xD0\xB4 لاب \xD7\x90\xD7\x91 \xE4\xB8\xAD\xE6\x96\x87";
    layout.Layout(text, 0, 0, Style(32), quads);
    // Two quads from each of the five groups. The three Arabic letters give two because lam and
    // alef share one glyph, and the spaces give none.
    EXPECT_EQ(quads.size(), 10u);
    for (const GlyphQuad& q : quads) {
        EXPECT_GT(q.x1, q.x0);
        // Texture coordinates are fractions of the page, so they have to stay between 0 and 1.
        EXPECT_GT(q.u1, q.u0);
        EXPECT_GE(q.u0, 0.0f);
        EXPECT_LE(q.v1, 1.0f);
    }
}

// Quads grouped into lines, top line first; lines are far apart (big line spacing), so marks
// above and below a letter stay with its line.
std::vector<std::vector<GlyphQuad>> LinesOf(std::vector<GlyphQuad> quads, float gap) {
    // Sorts by the vertical middle; the sum of the two edges is twice that and orders the same
    // way.
    std::sort(quads.begin(), quads.end(),
              [](const GlyphQuad& a, const GlyphQuad& b) { return a.y0 + a.y1 < b.y0 + b.y1; });
    std::vector<std::vector<GlyphQuad>> lines;
    float last = -1e9f;
    for (const GlyphQuad& q : quads) {
        const float middle = (q.y0 + q.y1) * 0.5f;
        // Measures the jump from the quad before, not from the first of the line. With a gap of
        // 40, middles at 20, 28 and 116 give two lines. The first quad opens a line in any case,
        // so no line is ever empty.
        if (lines.empty() || middle - last > gap) lines.emplace_back();
        lines.back().push_back(q);
        last = middle;
    }
    return lines;
}

// Reads the clusters in the order they appear on screen, by left edge. It works on a copy of the
// quads.
std::vector<std::uint32_t> ClustersLeftToRight(std::vector<GlyphQuad> quads) {
    std::sort(quads.begin(), quads.end(), [](const GlyphQuad& a, const GlyphQuad& b) { return a.x0 < b.x0; });
    std::vector<std::uint32_t> clusters;
    for (const GlyphQuad& q : quads) clusters.push_back(q.cluster);
    return clusters;
}

// The paragraph is broken into lines in logical order and each line is reordered on its
// own, so a wrapped Hebrew sentence starts on the top line, at its right edge.
TEST_F(TextLayoutTest, WrappedRightToLeftTextReadsFromItsFirstLineDown) {
    const std::string sentence = "הקישו על המסך כדי לשחק והחזיקו כדי לנפץ את הטבעות";
    TextStyle style = Style(32, TextAlignH::Right);
    // Puts the lines so far apart that the gap of 40 given to LinesOf() tells them from marks
    // within a line.
    style.lineSpacing = 3.0f;
    layout.Layout(sentence, 300, 0, style, quads);
    const auto lines = LinesOf(quads, 40.0f);
    ASSERT_GE(lines.size(), 3u);
    std::uint32_t previousLast = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<std::uint32_t> clusters = ClustersLeftToRight(lines[l]);
        // Goes through the clusters from the right edge to the left, where they must rise: {3, 1,
        // 0} reads as 0, 1, 3.
        EXPECT_TRUE(std::is_sorted(clusters.rbegin(), clusters.rend())) << "line " << l << " reads right to left";
        if (l == 0) {
            EXPECT_EQ(clusters.back(), 0u) << "the first letter is on the top line, rightmost";
        } else {
            // The rightmost glyph is the line's first in reading order, so it must come after the
            // last one of the line above.
            EXPECT_GT(clusters.back(), previousLast) << "line " << l << " goes on where the one above stopped";
        }
        // The leftmost glyph is the last one read on this line.
        previousLast = clusters.front();
        // The tolerance leaves room for the blank margin beside the last letter's ink.
        EXPECT_NEAR(InkRight(lines[l]), 300.0f, 4.0f) << "right aligned";
    }
}

struct ShapingCase {
    const char* name;
    const char* utf8;
    std::vector<std::uint32_t> clustersLeftToRight;
};

void PrintTo(const ShapingCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutShaping : public TextLayoutTest, public ::testing::WithParamInterface<ShapingCase> {};

// What HarfBuzz and the bidi algorithm make of short texts, as the clusters of the quads
// from left to right (a cluster is the index of the first codepoint a glyph draws).
TEST_P(TextLayoutShaping, PlacesGlyphsInVisualOrder) {
    // Without a box width each text stays on one line, so sorting by x alone gives the visual
    // order.
    layout.Layout(GetParam().utf8, 0, 0, Style(32), quads);
    EXPECT_EQ(ClustersLeftToRight(quads), GetParam().clustersLeftToRight);
}

// Clusters count codepoints, and spaces leave gaps. In the mixed Latin and Hebrew text the space
// is 2, the Hebrew letters 3 to 5 come out reversed, and the exclamation mark stays last as 6. In
// the Arabic word 2 is missing because the ligature carries the index of its lam, 1.
INSTANTIATE_TEST_SUITE_P(Texts, TextLayoutShaping,
                         ::testing::Values(
                             // seen, lam-alef ligature (one glyph for two letters), meem, drawn right to left.
                             ShapingCase{"ArabicJoinsWithALamAlefLigature", "سلام", {3, 1, 0}},
                             // A number keeps its own order inside a right-to-left line.
                             ShapingCase{"NumberInHebrew", "שלב 12", {4, 5, 2, 1, 0}},
                             ShapingCase{"HebrewInsideLatin", "Go שלב!", {0, 1, 5, 4, 3, 6}},
                             // ka, virama, ssa: one conjunct glyph.
                             ShapingCase{"DevanagariConjunct", "क्ष", {0}}, ShapingCase{"Latin", "Hi!", {0, 1, 2}}),
                         [](const ::testing::TestParamInfo<ShapingCase>& info) {
                             return std::string(info.param.name);
                         });

// Thai is written without spaces: lines start where libthai's dictionary finds a word.
TEST_F(TextLayoutTest, ThaiWrapsBetweenWords) {
    const std::string thai = "ภาษาไทยง่ายนิดเดียว";  // ภาษา ไทย ง่าย นิดเดียว
    // The words have 4, 3, 4 and 8 codepoints, with vowel signs and tone marks counted, so they
    // start at 0, 4, 7 and 11.
    const std::set<std::uint32_t> wordStarts = {0, 4, 7, 11};
    TextStyle style = Style(32);
    style.lineSpacing = 3.0f;
    layout.Layout(thai, 110, 0, style, quads);
    const auto lines = LinesOf(quads, 40.0f);
    ASSERT_GE(lines.size(), 2u);
    for (const auto& line : lines) {
        const std::vector<std::uint32_t> clusters = ClustersLeftToRight(line);
        // Takes the smallest cluster instead of the leftmost, since marks above or below a letter
        // need not follow its order in x. The lowest index is where the line begins in the text.
        EXPECT_TRUE(wordStarts.count(*std::min_element(clusters.begin(), clusters.end())));
        EXPECT_LE(InkRight(line), 112.0f);
    }
}

struct FitCase {
    const char* name;
    const char* utf8;
    float boxWidth;
    float boxHeight;
    float minSize;
    bool wrap;
    bool ellipsis;
    // From here on the fields are expected results; those above describe the text, the box and the
    // style. Text that had to be cut does not count as fitting, and text that overflows uncut is
    // neither.
    bool fits;
    bool cut;
    int lines;
    bool shrunk;  // below the largest size
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class TextLayoutFitting : public TextLayoutTest, public ::testing::WithParamInterface<FitCase> {};

// Shrink first, on the text's own lines; wrap only when the smallest size is still too wide;
// cut with an ellipsis last. Whatever is shown stays inside the box unless nothing may be cut.
TEST_P(TextLayoutFitting, FollowsTheLabelsRule) {
    const FitCase& c = GetParam();
    TextStyle style = Style(40, TextAlignH::Center, TextAlignV::Middle);
    style.minFontSize = c.minSize;
    style.wrap = c.wrap;
    style.ellipsis = c.ellipsis;
    const TextLayoutResult result = layout.Layout(c.utf8, c.boxWidth, c.boxHeight, style, quads);
    EXPECT_EQ(result.fits, c.fits);
    EXPECT_EQ(result.cut, c.cut);
    EXPECT_EQ(result.lineCount, c.lines);
    // 40 is the largest size the style allows, so anything below it means the text was shrunk.
    EXPECT_EQ(result.pixelSize < 40, c.shrunk) << result.pixelSize;
    if (c.fits || c.cut) {
        EXPECT_GE(InkLeft(quads), -1.0f);
        EXPECT_LE(InkRight(quads), c.boxWidth + 1.0f);
    }
    // Gives the text of the latest layout, so it has to be read before another call.
    const std::string shown = layout.ShownText();
    if (c.cut) {
        EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
        // The ellipsis takes three bytes in UTF-8, so the strict limit proves that something was
        // dropped. "Wiederbeleben" has 13 bytes: all of it plus the ellipsis would be 16 and fail.
        EXPECT_LT(shown.size(), std::string(c.utf8).size() + 3);
    } else {
        EXPECT_EQ(shown, c.utf8);
    }
}

// "Get coins now" shrinks onto one line although the box has wrapping switched on. Once a text
// does wrap, larger sizes are open again: the third case has three lines at the full 40, though 30
// was too wide for one line. The last two cases differ only in the ellipsis, which decides between
// cutting and running over.
INSTANTIATE_TEST_SUITE_P(
    Rules, TextLayoutFitting,
    ::testing::Values(
        FitCase{"FitsAsItIs", "Revive", 400, 100, 20, true, true, true, false, 1, false},
        FitCase{"ShrinksOnOneLineBeforeWrapping", "Get coins now", 200, 100, 20, true, true, true, false, 1, true},
        FitCase{"WrapsWhenTheSmallestSizeIsTooWide", "Reach level twenty-five to unlock it", 260, 200, 30, true, true,
                true, false, 3, false},
        FitCase{"CutsWhatStillDoesNotFit", "Reach level twenty-five to unlock it", 200, 50, 30, true, true, false, true,
                1, true},
        FitCase{"CutsALongWordWithoutWrapping", "Wiederbeleben", 150, 60, 30, false, true, false, true, 1, true},
        FitCase{"OverflowsWithoutAnEllipsis", "Wiederbeleben", 150, 60, 30, false, false, false, false, 1, true}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// A right-to-left line is cut at its logical end, which is on the left: the first word stays.
TEST_F(TextLayoutTest, ARightToLeftLineIsCutOnItsLeft) {
    const std::string hebrew = "הקישו על המסך כדי לשחק";
    TextStyle style = Style(40, TextAlignH::Right);
    // The smallest size equals the largest and wrapping is off, so cutting is the only way left to
    // fit the box.
    style.minFontSize = 40;
    style.wrap = false;
    style.ellipsis = true;
    const TextLayoutResult result = layout.Layout(hebrew, 200, 60, style, quads);
    ASSERT_TRUE(result.cut);
    const std::vector<std::uint32_t> clusters = ClustersLeftToRight(quads);
    EXPECT_EQ(clusters.back(), 0u) << "the first letter is kept, at the right";
    std::vector<char32_t> decoded;
    Utf8::Decode(hebrew, decoded);
    // The ellipsis stands for no codepoint of the text. Its cluster is the codepoint count, one
    // past the last valid index.
    EXPECT_EQ(clusters.front(), static_cast<std::uint32_t>(decoded.size())) << "the ellipsis, at the left";
    EXPECT_TRUE(layout.ShownText().starts_with("הקישו"));
}

TEST_F(TextLayoutTest, WarmLayoutAllocatesNothing) {
    // Mixes scripts and has two lines, so that shaping, reordering, wrapping and the search for a
    // size all run in the measured calls.
    const char* text =
        "Level 12 \xD0\x96 لا \xD7\x90 \xE4\xB8\xAD\xE6\x96\x87 ภาษาไทย हिंदी\n"
        "Hold to smash the rings and drive the ball down";
    TextStyle style = Style(36, TextAlignH::Center, TextAlignV::Middle);
    style.minFontSize = 12;
    // The warm-up: it draws the glyphs into the atlas and lets the buffers grow to the size this
    // text needs.
    layout.Layout(text, 260, 120, style, quads);
    ASSERT_FALSE(quads.empty());
    const std::size_t capacity = quads.capacity();
    // Together with the capacity this shows whether the vector moved to new storage.
    const GlyphQuad* storage = quads.data();
    const std::uint64_t generation = atlas.Generation();

    // Only the difference counts, so what was allocated earlier does not matter. The checks wait
    // until the second reading, so that they add nothing to it.
    const long before = testsupport::AllocationCount();
    const TextLayoutResult again = layout.Layout(text, 260, 120, style, quads);
    layout.Measure(text, 260, 120, style);
    const long after = testsupport::AllocationCount();

    EXPECT_EQ(after - before, 0);
    EXPECT_EQ(quads.capacity(), capacity);
    EXPECT_EQ(quads.data(), storage);
    // An unchanged generation means that the glyphs were all found in the atlas and none was drawn
    // again.
    EXPECT_EQ(atlas.Generation(), generation);
    EXPECT_TRUE(again.fits);
}

}  // namespace
