#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct hb_font_t;

namespace engine {

using FontFaceId = int;
constexpr FontFaceId NO_FACE = -1;

enum class FontStyle { Regular, Bold };

// Vertical metrics of a face as fractions of the font size (multiply by pixels).
struct FontMetrics {
    float ascender = 0.8f;    // baseline to top, positive
    float descender = 0.2f;   // baseline to bottom, positive
    float lineHeight = 1.2f;  // baseline to baseline
};

// What the layout needs to place one codepoint without rasterising it.
struct FontGlyphInfo {
    FontFaceId face = NO_FACE;  // the face that draws it (the primary face's box when none has it)
    std::uint32_t glyphIndex = 0;
    float advance = 0.0f;  // fraction of the font size
    bool found = false;    // some face really has this glyph
};

// A rasterised glyph, written into a buffer the caller reuses.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int bearingX = 0;  // pen to left edge, pixels
    int bearingY = 0;  // baseline up to top edge, pixels
    float advance = 0.0f;
    std::vector<std::uint8_t> pixels;  // width * height coverage values, rows top down
};

// Where the faces come from.
enum class FontSources {
    ShippedThenSystem,  // the game's own fonts, then fontconfig for what they lack (desktop)
    ShippedOnly,        // the game's own fonts alone, as on a phone
    SystemOnly,         // fontconfig alone
};

// The fonts the text layer draws with: the game's own, one per script under Fonts/ in the
// assets (Noto, cut to the characters the string tables use by tools/fonts/subset-fonts.py),
// regular and bold. A script's face is opened only when a codepoint the faces before it lack is
// first resolved. fontconfig is only a desktop fallback, loaded the first time a codepoint no
// shipped face has is asked for; a face it offers is taken only if it really covers what was
// asked (fontconfig may answer lang=zh with a Latin-only font). Without any font it logs one
// warning and every codepoint resolves to NO_FACE, so text draws as nothing.
// Main thread only.
class FontLibrary {
public:
    // `family` is the fontconfig family name asked for; `fontconfigFile` (optional) replaces
    // the system configuration, e.g. to run with a fixed font set.
    explicit FontLibrary(FontSources sources = FontSources::ShippedThenSystem, std::string family = "sans",
                         std::string fontconfigFile = "");
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFonts() const;

    // First face of the style's chain that has the codepoint; cached, so a codepoint seen
    // before costs one lookup and no allocation.
    const FontGlyphInfo& Resolve(char32_t codepoint, FontStyle style = FontStyle::Regular);
    FontFaceId FaceFor(char32_t codepoint, FontStyle style = FontStyle::Regular);

    FontFaceId PrimaryFace(FontStyle style = FontStyle::Regular);
    bool FaceHasGlyph(FontFaceId face, char32_t codepoint) const;
    FontMetrics Metrics(FontFaceId face) const;
    // The face as HarfBuzz shapes with it: positions come back in font units (UnitsPerEm()
    // to the em). Null for an unknown face. Owned by the library.
    hb_font_t* Shaper(FontFaceId face) const;
    float UnitsPerEm(FontFaceId face) const;
    // What synthetic bold adds to every advance, fraction of the size (0 for a real cut).
    float ExtraAdvance(FontFaceId face) const;

    // Rasterises glyph `glyphIndex` of `face` at `pixelSize` into `out`. False (and `out`
    // empty) when the face is unknown or FreeType fails.
    bool RenderGlyph(FontFaceId face, std::uint32_t glyphIndex, int pixelSize, GlyphBitmap& out);

    int FaceCount() const;
    std::string FamilyName(FontFaceId face) const;
    std::string FilePath(FontFaceId face) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
