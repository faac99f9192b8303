/*
 * Draws real glyphs and small pictures into an atlas and reads the page bytes back to check them.
 * A request goes through the shared font library, which picks a face and a glyph index, and then
 * to the atlas, which returns a pointer to a record with page, position, size and advance. The
 * tests follow that record into the page pixels and watch the dirty rectangle and the generation
 * counter to see whether anything was written. Each test builds its own atlas, with a page size
 * chosen to bring about the case it is after, so counts start from zero.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;

// Built on first use and then kept, so the tests here share one set of loaded fonts. What a test
// changes and counts lives in its own atlas.
FontLibrary& SharedFonts() {
    static FontLibrary fonts;
    return fonts;
}

// Sums the bytes inside the glyph's rectangle. Rows are a whole page width apart, not a glyph
// width, hence the PageSize() stride. A record of zero width sums to 0.
long Coverage(const GlyphAtlas& atlas, const AtlasGlyph& glyph) {
    const std::uint8_t* pixels = atlas.Pixels(glyph.page);
    long sum = 0;
    for (int y = glyph.y; y < glyph.y + glyph.height; ++y) {
        for (int x = glyph.x; x < glyph.x + glyph.width; ++x) sum += pixels[y * atlas.PageSize() + x];
    }
    return sum;
}

TEST(GlyphAtlas, EachScriptGetsAnInkedRectFromAFaceThatHasIt) {
    FontLibrary& fonts = SharedFonts();
    GlyphAtlas atlas(fonts, 512);
    // One letter each from Latin, Cyrillic, Arabic, Hebrew, Devanagari, Thai and Chinese.
    for (char32_t cp : {U'A', U'\u0416', U'\u0627', U'\u05D0', U'\u0915', U'\u0E01', U'\u4E2D'}) {
        const FontFaceId face = fonts.FaceFor(cp);
        // Checked first because a face draws a placeholder box for a codepoint it lacks, and that
        // box could pass the ink checks below. The cast prints the codepoint as a number, 1046 for
        // U+0416.
        ASSERT_TRUE(fonts.FaceHasGlyph(face, cp)) << static_cast<unsigned>(cp);
        const AtlasGlyph* glyph = atlas.Glyph(face, fonts.Resolve(cp).glyphIndex, 32);
        ASSERT_NE(glyph, nullptr);
        EXPECT_GT(glyph->width, 0);
        EXPECT_GT(glyph->height, 0);
        EXPECT_GT(glyph->advance, 0.0f);
        EXPECT_GT(Coverage(atlas, *glyph), 0) << static_cast<unsigned>(cp);
    }
}

TEST(GlyphAtlas, SecondRequestIsCachedAndLeavesPixelsAlone) {
    FontLibrary& fonts = SharedFonts();
    GlyphAtlas atlas(fonts, 256);
    const FontFaceId face = fonts.FaceFor(U'R');
    // Pages are made on demand, so the first glyph is what creates page 0.
    EXPECT_EQ(atlas.PageCount(), 0);

    const AtlasGlyph* first = atlas.Glyph(face, fonts.Resolve(U'R').glyphIndex, 40);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(atlas.PageCount(), 1);
    const std::uint64_t generation = atlas.Generation();
    EXPECT_GT(generation, 0u);
    // The far edges are exclusive, x + width rather than the last column. The dirty area may be
    // larger than the glyph but must cover it.
    const AtlasRect dirty = atlas.DirtyRect(0);
    EXPECT_LE(dirty.x0, first->x);
    EXPECT_LE(dirty.y0, first->y);
    EXPECT_GE(dirty.x1, first->x + first->width);
    EXPECT_GE(dirty.y1, first->y + first->height);
    // Empties the dirty area, so anything dirty further down would have to come from the repeated
    // request.
    atlas.MarkUploaded(0);
    EXPECT_TRUE(atlas.DirtyRect(0).Empty());

    // Compares addresses: the very same record has to come back, not an equal copy.
    EXPECT_EQ(atlas.Glyph(face, fonts.Resolve(U'R').glyphIndex, 40), first);
    EXPECT_EQ(atlas.Generation(), generation);
    EXPECT_TRUE(atlas.DirtyRect(0).Empty());
    EXPECT_EQ(atlas.GlyphCount(), 1);

    // Another size is another glyph.
    const AtlasGlyph* larger = atlas.Glyph(face, fonts.Resolve(U'R').glyphIndex, 60);
    EXPECT_NE(larger, first);
    // Reads the first record after another was added, so records must keep their address while the
    // atlas grows.
    EXPECT_GT(larger->height, first->height);
    EXPECT_GT(atlas.Generation(), generation);
}

TEST(GlyphAtlas, BlankGlyphHasAdvanceButNoRect) {
    FontLibrary& fonts = SharedFonts();
    GlyphAtlas atlas(fonts, 256);
    const AtlasGlyph* space = atlas.Glyph(fonts.FaceFor(U' '), fonts.Resolve(U' ').glyphIndex, 32);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->width, 0);
    EXPECT_GT(space->advance, 0.0f);
    // A blank glyph writes no pixels, so the generation stays where a new atlas starts.
    EXPECT_EQ(atlas.Generation(), 0u);
}

// Small pages force shelves and extra pages; each glyph must still hold exactly its own pixels.
TEST(GlyphAtlas, PackedGlyphsStayInsideTheirPageAndDoNotOverwriteEachOther) {
    FontLibrary& fonts = SharedFonts();
    GlyphAtlas atlas(fonts, 96);
    // Holds on to the atlas's record for the pixel check, which runs only after all the glyphs are
    // in.
    struct Placed {
        char32_t cp;
        int size;
        const AtlasGlyph* glyph;
    };
    std::vector<Placed> placed;
    // 38 characters at three sizes make 114 requests, too many for one page of 96 x 96.
    const std::u32string text = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh\u0416\u05D0\u4E2D\u6587";
    for (int size : {14, 22, 30}) {
        for (char32_t cp : text)
            placed.push_back({cp, size, atlas.Glyph(fonts.FaceFor(cp), fonts.Resolve(cp).glyphIndex, size)});
    }
    EXPECT_GT(atlas.PageCount(), 1);
    EXPECT_LE(atlas.PageCount(), GlyphAtlas::MAX_PAGES);

    GlyphBitmap fresh;
    for (const Placed& p : placed) {
        const AtlasGlyph& g = *p.glyph;
        // With zero width the loops below would compare nothing and pass.
        ASSERT_GT(g.width, 0);
        EXPECT_GE(g.x, 0);
        EXPECT_GE(g.y, 0);
        EXPECT_LE(g.x + g.width, atlas.PageSize());
        EXPECT_LE(g.y + g.height, atlas.PageSize());
        for (const Placed& other : placed) {
            const AtlasGlyph& o = *other.glyph;
            // Skips the glyph itself, and glyphs on other pages, whose coordinates say nothing
            // about this one.
            if (&o == &g || o.page != g.page) continue;
            // Two rectangles are apart when one ends where the other begins, or sooner, on either
            // axis. Touching is allowed: x 0 with width 10 is apart from a neighbour at x 10.
            const bool apart =
                g.x + g.width <= o.x || o.x + o.width <= g.x || g.y + g.height <= o.y || o.y + o.height <= g.y;
            EXPECT_TRUE(apart) << static_cast<unsigned>(p.cp) << " overlaps " << static_cast<unsigned>(other.cp);
        }
        // Renders the glyph a second time, outside the atlas, as the reference for its pixels.
        ASSERT_TRUE(fonts.RenderGlyph(fonts.FaceFor(p.cp), fonts.Resolve(p.cp).glyphIndex, p.size, fresh));
        // The sizes must agree before the loops, which index the fresh bitmap by the atlas
        // record's width and height.
        ASSERT_EQ(fresh.width, g.width);
        ASSERT_EQ(fresh.height, g.height);
        const std::uint8_t* pixels = atlas.Pixels(g.page);
        // Counted rather than checked one by one, so a damaged glyph reports once and not for
        // every pixel.
        int mismatches = 0;
        for (int y = 0; y < g.height; ++y) {
            for (int x = 0; x < g.width; ++x) {
                if (pixels[(g.y + y) * atlas.PageSize() + g.x + x] != fresh.pixels[y * fresh.width + x]) ++mismatches;
            }
        }
        EXPECT_EQ(mismatches, 0) << static_cast<unsigned>(p.cp) << " at " << p.size << " px";
    }
}

TEST(GlyphAtlas, GlyphLargerThanAPageIsSkippedWithAWarning) {
    FontLibrary& fonts = SharedFonts();
    GlyphAtlas atlas(fonts, 32);
    // Has to exist before the request, or the warning would not be counted.
    LogCapture log;
    const AtlasGlyph* glyph = atlas.Glyph(fonts.FaceFor(U'W'), fonts.Resolve(U'W').glyphIndex, 120);
    ASSERT_NE(glyph, nullptr);
    // The record has no rectangle but keeps its advance, so the text after it still stands in the
    // right place.
    EXPECT_EQ(glyph->width, 0);
    EXPECT_GT(glyph->advance, 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Cached: asking again does not warn again.
    atlas.Glyph(fonts.FaceFor(U'W'), fonts.Resolve(U'W').glyphIndex, 120);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST(GlyphAtlas, ClearForgetsGlyphsAndBlanksPages) {
    FontLibrary& fonts = SharedFonts();
    GlyphAtlas atlas(fonts, 128);
    const AtlasGlyph* glyph = atlas.Glyph(fonts.FaceFor(U'M'), fonts.Resolve(U'M').glyphIndex, 40);
    ASSERT_GT(Coverage(atlas, *glyph), 0);
    // Empties the dirty area first, so that the non-empty one below can only come from Clear().
    atlas.MarkUploaded(0);
    const std::uint64_t generation = atlas.Generation();

    atlas.Clear();
    EXPECT_EQ(atlas.GlyphCount(), 0);
    EXPECT_GT(atlas.Generation(), generation);
    EXPECT_FALSE(atlas.DirtyRect(0).Empty());
    const std::uint8_t* pixels = atlas.Pixels(0);
    long sum = 0;
    // Goes over the whole page, 128 x 128 bytes, not just the rectangle the glyph had.
    for (int i = 0; i < atlas.PageSize() * atlas.PageSize(); ++i) sum += pixels[i];
    EXPECT_EQ(sum, 0);

    // Asks for the glyph anew instead of using the record from before Clear().
    const AtlasGlyph* again = atlas.Glyph(fonts.FaceFor(U'M'), fonts.Resolve(U'M').glyphIndex, 40);
    EXPECT_GT(Coverage(atlas, *again), 0);
}

}  // namespace

namespace {

using namespace engine;

// A picture keeps its texels, ringed by copies of its edge; asked again it is found where it
// is, and a new version is copied over the old one in the same place.
TEST(GlyphAtlasPictures, APictureIsRingedByItsEdgeAndRecopiedOnlyForANewVersion) {
    GlyphAtlas atlas(SharedFonts(), 64);
    const std::uint8_t first[6] = {10, 20, 30, 40, 50, 60};  // 3 x 2, rows top down
    // The arguments are key 7, version 1, width 3 and height 2.
    const AtlasGlyph* placed = atlas.Picture(7, 1, 3, 2, first);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->width, 3);
    EXPECT_EQ(placed->height, 2);
    const std::uint8_t* page = atlas.Pixels(placed->page);
    // Offsets count from the picture's own corner, so -1 reaches the ring. It reads through the
    // page pointer taken above, which has to stay valid while the second version is copied in.
    auto at = [&](int dx, int dy) { return page[(placed->y + dy) * atlas.PageSize() + placed->x + dx]; };
    // The 3 x 2 picture with one texel added on each side, 5 x 4 in all. A ring corner repeats the
    // nearest corner texel: at(-1, -1) is 10 and at(3, 2) is 60.
    const int expected[4][5] = {{10, 10, 20, 30, 30}, {10, 10, 20, 30, 30}, {40, 40, 50, 60, 60}, {40, 40, 50, 60, 60}};
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 3; ++dx) EXPECT_EQ(at(dx, dy), expected[dy + 1][dx + 1]) << dx << "," << dy;

    EXPECT_EQ(atlas.FindPicture(7, 1), placed);
    EXPECT_EQ(atlas.FindPicture(7, 2), nullptr) << "another version is not there yet";
    atlas.MarkUploaded(placed->page);
    EXPECT_EQ(atlas.Picture(7, 1, 3, 2, first), placed);
    EXPECT_TRUE(atlas.DirtyRect(placed->page).Empty()) << "the same version is not copied again";

    const std::uint8_t second[6] = {1, 2, 3, 4, 5, 6};
    const AtlasGlyph* again = atlas.Picture(7, 2, 3, 2, second);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->x, placed->x);
    EXPECT_EQ(again->y, placed->y);
    EXPECT_EQ(at(0, 0), 1);
    // This texel lies in the ring, so the ring must be renewed along with the picture.
    EXPECT_EQ(at(3, 2), 6);

    const AtlasGlyph* solid = atlas.SolidBlock();
    ASSERT_NE(solid, nullptr);
    const std::uint8_t* solidPage = atlas.Pixels(solid->page);
    // Starts one texel outside the block, so that sampling at its edge still gives full coverage.
    for (int dy = -1; dy <= 2; ++dy)
        for (int dx = -1; dx <= 2; ++dx) EXPECT_EQ(solidPage[(solid->y + dy) * atlas.PageSize() + solid->x + dx], 255);

    // Low memory: the texels go, the place stays, so the picture samples as before.
    atlas.Release();
    EXPECT_EQ(atlas.FindPicture(7, 2), nullptr) << "released with the glyphs";
    const AtlasGlyph* back = atlas.Picture(7, 2, 3, 2, second);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, placed->x);
    EXPECT_EQ(back->y, placed->y);
    // Fetches the page again, because the pointer used by at() dates from before Release().
    EXPECT_EQ(atlas.Pixels(back->page)[back->y * atlas.PageSize() + back->x], 1);
}

// Pictures keep to the bottom quarter of the first page, and glyphs above them.
TEST(GlyphAtlasPictures, PicturesKeepToTheirQuarterAndGlyphsAboveIt) {
    FontLibrary& fonts = SharedFonts();
    GlyphAtlas atlas(fonts, 512);
    const int big = GlyphAtlas::MAX_PICTURE_SIZE + 1;
    const std::vector<std::uint8_t> pixels(static_cast<size_t>(big) * big, 255);
    // One texel over the limit in either direction is enough to be refused with null.
    EXPECT_EQ(atlas.Picture(1, 1, big, 1, pixels.data()), nullptr);
    EXPECT_EQ(atlas.Picture(1, 1, 1, big, pixels.data()), nullptr);
    int kept = 0, lowest = atlas.PageSize();
    // 190 keys of 40 x 40 texels cannot all fit: a quarter of the page is 512 x 128, or 65536
    // texels, room for 40 of them at the very most.
    for (std::uint64_t key = 10; key < 200; ++key)
        if (const AtlasGlyph* p = atlas.Picture(key, 1, 40, 40, pixels.data())) {
            ++kept;
            // The ring row above the picture counts too. For a page of 512 the quarter starts at
            // row 384.
            EXPECT_GE(p->y - 1, atlas.PageSize() * 3 / 4);
            // Despite its name this is the topmost row in use, as y grows downwards.
            lowest = std::min(lowest, p->y - 1);
        }
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 190) << "the rest stays out";
    if (!fonts.HasFonts()) return;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        const AtlasGlyph* g = atlas.Glyph(fonts.FaceFor(c), fonts.Resolve(c).glyphIndex, 60);
        // Only the first page is shared with pictures. A glyph there has to end at or above the
        // highest ring.
        if (g->page == 0) {
            EXPECT_LE(g->y + g->height, lowest) << static_cast<char>(c);
        }
    }
}

}  // namespace
