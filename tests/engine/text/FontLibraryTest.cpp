/*
 * Checks that the font library finds a face for each of several scripts, prefers its primary face,
 * and copes with missing glyphs and missing fonts. A code point resolves to a face and a glyph
 * index, and that pair is what RenderGlyph turns into a bitmap. The results depend on the fonts
 * the library can reach, so the tests compare faces and look for ink instead of exact pixels.
 * Tests that count warnings build their own library, because a warning is given once and a shared
 * one may have given it already.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace engine;

// Built on the first call and kept until the process ends, so the tests that use it set up the
// fonts only once.
FontLibrary& SharedFonts() {
    static FontLibrary fonts;
    return fonts;
}

struct ScriptCase {
    const char* script;
    char32_t codepoint;
};

// GoogleTest finds this by argument lookup and prints the script's name for a parameter instead of
// its raw bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.script; }

class FontLibraryScripts : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(FontLibraryScripts, ResolvesToAFaceThatDrawsTheGlyph) {
    FontLibrary& fonts = SharedFonts();
    const ScriptCase& c = GetParam();
    for (FontStyle style : {FontStyle::Regular, FontStyle::Bold}) {
        const FontGlyphInfo& info = fonts.Resolve(c.codepoint, style);
        ASSERT_TRUE(info.found) << c.script;
        EXPECT_TRUE(fonts.FaceHasGlyph(info.face, c.codepoint)) << c.script << " from " << fonts.FilePath(info.face);
        // Index 0 is the glyph a font draws for characters it lacks.
        EXPECT_NE(info.glyphIndex, 0u);
        EXPECT_GT(info.advance, 0.0f);

        GlyphBitmap bitmap;
        ASSERT_TRUE(fonts.RenderGlyph(info.face, info.glyphIndex, 32, bitmap));
        ASSERT_GT(bitmap.width, 0);
        ASSERT_GT(bitmap.height, 0);
        // A bitmap with a size could still be blank; one pixel above half coverage shows that
        // something was drawn.
        EXPECT_TRUE(std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint8_t v) { return v > 128; }))
            << c.script;
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, FontLibraryScripts,
                         ::testing::Values(ScriptCase{"Latin", U'A'}, ScriptCase{"Cyrillic", U'\u0416'},
                                           ScriptCase{"Arabic", U'\u0627'}, ScriptCase{"Hebrew", U'\u05D0'},
                                           ScriptCase{"Devanagari", U'\u0915'}, ScriptCase{"Thai", U'\u0E01'},
                                           ScriptCase{"Chinese", U'\u4E2D'}, ScriptCase{"Japanese", U'\u3042'},
                                           ScriptCase{"Korean", U'\uAC00'}),
                         [](const ::testing::TestParamInfo<ScriptCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique.
                             return std::string(info.param.script);
                         });

TEST(FontLibrary, ChineseComesFromAFallbackNotTheLatinFace) {
    FontLibrary& fonts = SharedFonts();
    const FontFaceId latin = fonts.FaceFor(U'A');
    const FontFaceId chinese = fonts.FaceFor(U'\u4E2D');
    EXPECT_EQ(latin, fonts.PrimaryFace());
    EXPECT_NE(chinese, latin);
    EXPECT_NE(fonts.FamilyName(chinese), fonts.FamilyName(latin));
    EXPECT_FALSE(fonts.FaceHasGlyph(latin, U'\u4E2D'));
}

TEST(FontLibrary, BoldChainUsesABolderFace) {
    FontLibrary& fonts = SharedFonts();
    EXPECT_NE(fonts.PrimaryFace(FontStyle::Bold), fonts.PrimaryFace(FontStyle::Regular));
    GlyphBitmap regular;
    GlyphBitmap bold;
    ASSERT_TRUE(fonts.RenderGlyph(fonts.FaceFor(U'I'), fonts.Resolve(U'I').glyphIndex, 48, regular));
    ASSERT_TRUE(fonts.RenderGlyph(fonts.FaceFor(U'I', FontStyle::Bold), fonts.Resolve(U'I', FontStyle::Bold).glyphIndex,
                                  48, bold));
    EXPECT_GT(bold.width, regular.width);
}

TEST(FontLibrary, MissingCodepointFallsBackToABoxAndWarnsOnce) {
    FontLibrary fonts;
    LogCapture log;
    const char32_t unassigned = U'\U0010FFFD';
    const FontGlyphInfo first = fonts.Resolve(unassigned);
    const FontGlyphInfo second = fonts.Resolve(unassigned);
    EXPECT_FALSE(first.found);
    EXPECT_EQ(first.face, fonts.PrimaryFace());
    EXPECT_EQ(first.glyphIndex, 0u);
    // The second lookup gives the same fallback without adding to the warning count.
    EXPECT_EQ(second.face, first.face);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("FontLibrary: no font has U+10FFFD; drawing a box"));
}

// A machine with no fonts at all (a bare container): one warning, then text is simply absent.
TEST(FontLibrary, WithoutFontsWarnsOnceAndLaysOutNothing) {
    const std::filesystem::path config =
        std::filesystem::temp_directory_path() / ("ringfall-nofonts-" + std::to_string(getpid()) + ".conf");
    {
        // The inner block closes the stream, so the configuration is on disk before the library
        // reads it.
        std::ofstream out(config);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig></fontconfig>\n";
    }
    // Starts before the library exists, so a warning from its constructor is counted too.
    LogCapture log;
    {
        // The atlas and the layout are built on the library, so it is declared first and destroyed
        // last.
        FontLibrary fonts(FontSources::SystemOnly, "sans", config.string());
        GlyphAtlas atlas(fonts, 256);
        TextLayout layout(fonts, atlas);
        EXPECT_FALSE(fonts.HasFonts());
        EXPECT_EQ(fonts.FaceFor(U'A'), NO_FACE);
        EXPECT_EQ(atlas.Glyph(NO_FACE, 36, 32), nullptr);
        std::vector<GlyphQuad> quads;
        for (int i = 0; i < 3; ++i) {
            // Latin, Cyrillic and Chinese text in UTF-8. Three rounds over three scripts must
            // still leave a single warning in the log.
            layout.Layout("Ringfall \xD0\x96 \xE4\xB8\xAD", 300, 100, TextStyle{}, quads);
            EXPECT_TRUE(quads.empty());
        }
        GlyphBitmap bitmap;
        // With no fonts loaded even face 0 does not exist, and the call reports false.
        EXPECT_FALSE(fonts.RenderGlyph(0, 36, 32, bitmap));
    }
    std::filesystem::remove(config);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
