/*
 * Finds a font face for each codepoint, measures glyphs and renders them to 8-bit coverage. Each
 * style has a chain of faces that grows on demand: Resolve answers from the chain's cache or calls
 * Lookup, which tries the faces in order and then adds further scripts, from shipped fonts or
 * through fontconfig as the sources allow. Opened faces sit in one list shared by both styles; a
 * FontFaceId is an index into it, and nothing is removed before destruction, so ids stay valid.
 * Shaping works in font units and is independent of the pixel size RenderGlyph sets.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <unordered_map>

namespace engine {

namespace {

// Synthetic bold for faces without a bold cut, as a fraction of the size.
constexpr float EMBOLDEN_EM = 1.0f / 24.0f;
// One budget for the whole library, not one per codepoint or style.
constexpr int MAX_MISSING_GLYPH_WARNINGS = 10;

// The order of the table is the order in which chains try scripts, so an earlier entry wins for a
// character that several fonts have. A script counts as covered when a single face holds both
// samples.
struct ScriptFallback {
    const char* script;
    const char* lang;
    std::array<char32_t, 2> samples;  // 0 ends the list early
    const char* regularFile;          // the game's own font for the script, under Fonts/ in the assets
    const char* boldFile;
};

// Each script's face is added only when the faces before it lack the script: Latin, Cyrillic,
// Greek and Vietnamese come from the first, Chinese, Japanese and Korean from one CJK face.
constexpr std::array<ScriptFallback, 9> SCRIPT_FALLBACKS = {{
    {"Latin", "en", {U'A', U'z'}, "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"Cyrillic", "ru", {U'\u0416', U'\u044F'}, "NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    {"Arabic", "ar", {U'\u0627', U'\u06CC'}, "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"},
    {"Hebrew", "he", {U'\u05D0', U'\u05EA'}, "NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf"},
    {"Devanagari", "hi", {U'\u0915', U'\u093F'}, "NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf"},
    {"Thai", "th", {U'\u0E01', U'\u0E32'}, "NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf"},
    {"Chinese", "zh-cn", {U'\u4E2D', U'\u6587'}, "NotoSansCJKsc-Regular.otf", "NotoSansCJKsc-Bold.otf"},
    {"Japanese", "ja", {U'\u3042', U'\u30AB'}, "NotoSansCJKsc-Regular.otf", "NotoSansCJKsc-Bold.otf"},
    {"Korean", "ko", {U'\uAC00', U'\uD55C'}, "NotoSansCJKsc-Regular.otf", "NotoSansCJKsc-Bold.otf"},
}};

// Pads to at least four digits, giving U+0416 but U+1F600. Even eight digits fit the buffer.
std::string CodepointName(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

}  // namespace

struct FontLibrary::Impl {
    // Holds raw handles and has no destructor of its own, so faces can move when the list grows;
    // Impl's destructor does the freeing.
    struct Face {
        FT_Face ft = nullptr;
        hb_font_t* hb = nullptr;                                // shapes with the font's own tables, in font units
        std::shared_ptr<const std::vector<std::uint8_t>> data;  // a shipped font's bytes, alive as long as ft
        std::string path;
        int index = 0;
        std::string family;
        // Part of the face's identity: the same file with and without synthetic bold makes two
        // entries.
        bool embolden = false;
        // The size last set on ft; 0 means none yet.
        int currentPixelSize = 0;
        float unitsPerEm = 1000.0f;
        FontMetrics metrics;
    };

    // The fallback order for one style. The front face is the primary one, whose metrics and
    // missing-glyph box stand for the style.
    struct Chain {
        bool built = false;
        std::size_t scriptsTried = 0;  // SCRIPT_FALLBACKS are looked up in order, when first needed
        std::vector<FontFaceId> faces;
        // Also holds codepoints no font has, so those are not searched for again.
        std::unordered_map<char32_t, FontGlyphInfo> resolved;
    };

    std::string family;
    std::string fontconfigFile;
    FontSources sources = FontSources::ShippedThenSystem;
    FT_Library ft = nullptr;
    FcConfig* config = nullptr;
    // Tells "not tried yet" from "tried and failed", as config is null in both cases.
    bool configTried = false;
    std::vector<Face> faces;
    // Index 0 is regular, 1 is bold.
    std::array<Chain, 2> chains;
    bool warnedNoFonts = false;
    // Asset paths that could not be read or opened, so each is tried and reported once.
    std::vector<std::string> failedShipped;
    int missingWarnings = 0;
    FontGlyphInfo nothing;

    // The HarfBuzz font goes first because it holds a reference to the FreeType face, and the
    // library goes last because faces belong to it. The shipped bytes in data are freed after this
    // body, when the list itself is destroyed, so they outlive the faces reading them.
    ~Impl() {
        for (Face& face : faces) {
            hb_font_destroy(face.hb);
            FT_Done_Face(face.ft);
        }
        if (ft) FT_Done_FreeType(ft);
        if (config) FcConfigDestroy(config);
    }

    // Null for an id outside the list. The pointer holds only until another face is added, since
    // that may move the entries.
    const Face* Get(FontFaceId id) const {
        if (id < 0 || id >= static_cast<int>(faces.size())) return nullptr;
        return &faces[static_cast<std::size_t>(id)];
    }

    // Keeps a file from being opened twice, whichever script or style asks for it.
    FontFaceId Known(const std::string& path, int index, bool embolden) const {
        for (std::size_t i = 0; i < faces.size(); ++i) {
            if (faces[i].path == path && faces[i].index == index && faces[i].embolden == embolden)
                return static_cast<FontFaceId>(i);
        }
        return NO_FACE;
    }

    FontFaceId OpenFace(const std::string& path, int index, bool embolden) {
        if (const FontFaceId known = Known(path, index, embolden); known != NO_FACE) return known;
        FT_Face ftFace = nullptr;
        if (FT_New_Face(ft, path.c_str(), index, &ftFace) != 0 || !ftFace) {
            Log::Warning("FontLibrary: FreeType cannot open \"" + path + "\"");
            return NO_FACE;
        }
        return AddFace(ftFace, path, index, embolden, nullptr);
    }

    // One of the game's own fonts, read through the assets; a missing or broken one gives one
    // warning naming it, and its script falls back to the system's fonts.
    FontFaceId OpenShipped(const char* file) {
        const std::string asset = std::string("Fonts/") + file;
        // The asset path takes the place of a file path as the face's identity. Bold fonts are
        // files of their own here, so embolden is false.
        if (const FontFaceId known = Known(asset, 0, false); known != NO_FACE) return known;
        if (std::find(failedShipped.begin(), failedShipped.end(), asset) != failedShipped.end()) return NO_FACE;
        const FileRead read = Assets::Read(asset);
        if (!read) {
            failedShipped.push_back(asset);
            Log::Warning("FontLibrary: " + asset + " is " + read.Error() + "; the system's fonts stand in");
            return NO_FACE;
        }
        // FreeType reads from this memory for as long as the face exists and makes no copy, so the
        // buffer travels with the face into AddFace.
        auto data = std::make_shared<const std::vector<std::uint8_t>>(read.Bytes());
        FT_Face ftFace = nullptr;
        if (FT_New_Memory_Face(ft, data->data(), static_cast<FT_Long>(data->size()), 0, &ftFace) != 0 || !ftFace) {
            failedShipped.push_back(asset);
            Log::Warning("FontLibrary: " + asset + " is not a font FreeType can read; the system's fonts stand in");
            return NO_FACE;
        }
        return AddFace(ftFace, asset, 0, false, std::move(data));
    }

    // Takes over ftFace: it ends up in the list or is released here. Callers check Known first, as
    // this adds without looking for duplicates.
    FontFaceId AddFace(FT_Face ftFace, const std::string& path, int index, bool embolden,
                       std::shared_ptr<const std::vector<std::uint8_t>> data) {
        // The advances and metrics are divided by units_per_EM, and RenderGlyph relies on
        // outlines, so bitmap-only fonts are turned away.
        if (!FT_IS_SCALABLE(ftFace) || ftFace->units_per_EM == 0) {
            FT_Done_Face(ftFace);
            return NO_FACE;
        }
        Face face;
        face.ft = ftFace;
        face.data = std::move(data);
        face.path = path;
        face.index = index;
        face.family = ftFace->family_name ? ftFace->family_name : "";
        face.embolden = embolden;
        face.unitsPerEm = static_cast<float>(ftFace->units_per_EM);
        face.metrics.ascender = static_cast<float>(ftFace->ascender) / face.unitsPerEm;
        // FreeType gives the descender as negative below the baseline; the sign is flipped to make
        // it a distance. With 1000 units per em, -250 becomes 0.25.
        face.metrics.descender = static_cast<float>(-ftFace->descender) / face.unitsPerEm;
        face.metrics.lineHeight = static_cast<float>(ftFace->height) / face.unitsPerEm;
        // Some fonts give no usable height: an ascender of 0.8 and a descender of 0.25 then make a
        // line of 1.05.
        if (face.metrics.lineHeight <= 0.0f) face.metrics.lineHeight = face.metrics.ascender + face.metrics.descender;
        // The HarfBuzz face takes its own reference to ftFace and the font takes one to the
        // HarfBuzz face, so the local reference can be dropped two lines down.
        hb_face_t* hbFace = hb_ft_face_create_referenced(ftFace);
        face.hb = hb_font_create(hbFace);
        hb_face_destroy(hbFace);
        // Reads advances from the font tables instead of the FreeType face, so a size set for
        // rendering cannot change the shaping.
        hb_ot_font_set_funcs(face.hb);
        // With the scale equal to the units per em, positions come out in font units; dividing by
        // UnitsPerEm turns them into ems.
        hb_font_set_scale(face.hb, static_cast<int>(ftFace->units_per_EM), static_cast<int>(ftFace->units_per_EM));
        faces.push_back(std::move(face));
        return static_cast<FontFaceId>(faces.size() - 1);
    }

    // fontconfig is the desktop's fallback, loaded the first time the shipped fonts lack something.
    bool SystemFonts() {
        if (sources == FontSources::ShippedOnly) return false;
        // A failed load is remembered too, so it is neither repeated nor reported again.
        if (configTried) return config != nullptr;
        configTried = true;
        if (fontconfigFile.empty()) {
            // Without a configuration file of its own the library uses the system's setup;
            // otherwise it sees just the fonts the given file names.
            config = FcInitLoadConfigAndFonts();
        } else {
            config = FcConfigCreate();
            if (config &&
                (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(fontconfigFile.c_str()), FcTrue) ||
                 !FcConfigBuildFonts(config))) {
                FcConfigDestroy(config);
                config = nullptr;
            }
        }
        if (!config) Log::Warning("FontLibrary: fontconfig failed to load its configuration");
        return config != nullptr;
    }

    // Glyph 0 is FreeType's answer for an unmapped character. Zero entries are skipped as unused
    // samples, and an unknown id covers nothing, so FindFace can pass on a failed OpenFace
    // unchecked.
    bool FaceCovers(FontFaceId id, std::initializer_list<char32_t> codepoints) const {
        const Face* face = Get(id);
        if (!face) return false;
        for (char32_t cp : codepoints) {
            if (cp != 0 && FT_Get_Char_Index(face->ft, cp) == 0) return false;
        }
        return true;
    }

    // Asks fontconfig for fonts ranked for (family, lang, weight) and takes the first whose
    // charset really holds every sample, confirmed again through FreeType's cmap.
    FontFaceId FindFace(const char* lang, std::initializer_list<char32_t> samples, FontStyle style) {
        if (!ft || !SystemFonts()) return NO_FACE;
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
        if (!pattern) return NO_FACE;
        // Lookup passes no language when it searches for a single codepoint.
        if (lang) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
        FcCharSet* wanted = FcCharSetCreate();
        for (char32_t cp : samples) {
            if (cp != 0) FcCharSetAddChar(wanted, cp);
        }
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        // The pattern holds on to the charset itself, so the local reference can go.
        FcCharSetDestroy(wanted);
        FcPatternAddInteger(pattern, FC_WEIGHT, style == FontStyle::Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // Both substitutions must come before the sort: the first applies the configuration's
        // rules, such as what "sans" stands for, and the second fills in whatever is still unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);

        FcResult result = FcResultNoMatch;
        // FcFalse turns trimming off, so fonts that add no new characters stay in the list and the
        // loop can judge them itself.
        FcFontSet* sorted = FcFontSort(config, pattern, FcFalse, nullptr, &result);
        FcPatternDestroy(pattern);
        if (!sorted) return NO_FACE;

        FontFaceId found = NO_FACE;
        for (int i = 0; i < sorted->nfont && found == NO_FACE; ++i) {
            FcPattern* font = sorted->fonts[i];
            FcBool outline = FcFalse;
            // Skips fonts that say they are bitmaps; one without the property goes on and is
            // tested in AddFace.
            if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) continue;
            FcCharSet* charset = nullptr;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
            bool covers = true;
            for (char32_t cp : samples) {
                if (cp != 0 && !FcCharSetHasChar(charset, cp)) covers = false;
            }
            if (!covers) continue;
            FcChar8* file = nullptr;
            if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            int index = 0;
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            int weight = FC_WEIGHT_REGULAR;
            FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
            // Asked for bold, a font of regular weight (80) is below demibold (180) and gets
            // synthetic bold, while a true bold (200) is left as it is. If the weight is unknown,
            // regular is assumed.
            const bool embolden = style == FontStyle::Bold && weight < FC_WEIGHT_DEMIBOLD;
            const FontFaceId id = OpenFace(reinterpret_cast<const char*>(file), index, embolden);
            // A face that fails this second test stays open in the list but joins no chain; Known
            // finds it if the file comes up again.
            if (FaceCovers(id, samples)) found = id;
        }
        // Freed only now, because charset and file point into its patterns.
        FcFontSetDestroy(sorted);
        return found;
    }

    // Adds the next script's face unless the chain already covers it; false when none is left.
    // Opening a face (and asking fontconfig for it) costs time and memory, so a script's face is
    // only opened once a codepoint the chain so far lacks is asked for.
    bool AddNextScript(Chain& chain, FontStyle style) {
        if (chain.scriptsTried >= SCRIPT_FALLBACKS.size()) return false;
        // Advances whatever the outcome, so a chain tries each script once. A return of true
        // therefore means that a script was dealt with, not that a face was added.
        const ScriptFallback& script = SCRIPT_FALLBACKS[chain.scriptsTried++];
        bool covered = false;
        for (FontFaceId id : chain.faces) covered = covered || FaceCovers(id, {script.samples[0], script.samples[1]});
        if (covered) return true;
        FontFaceId id = NO_FACE;
        // A shipped face is cut to the characters shown, which need not include the samples.
        if (sources != FontSources::SystemOnly)
            id = OpenShipped(style == FontStyle::Bold ? script.boldFile : script.regularFile);
        if (id == NO_FACE) id = FindFace(script.lang, {script.samples[0], script.samples[1]}, style);
        if (id != NO_FACE) {
            // Several scripts share one file. If a cut-down font lacks the samples for Cyrillic,
            // opening its file returns the id already added for Latin, which must not be listed
            // twice.
            if (std::find(chain.faces.begin(), chain.faces.end(), id) == chain.faces.end()) chain.faces.push_back(id);
        } else if (!chain.faces.empty()) {
            // Silent while the chain is empty, as BuiltChain has one warning for having no font at
            // all.
            Log::Warning(std::string("FontLibrary: no font for ") + script.script + " text");
        }
        return true;
    }

    Chain& BuiltChain(FontStyle style) {
        Chain& chain = chains[style == FontStyle::Bold ? 1 : 0];
        if (chain.built) return chain;
        // Set even if nothing is found, so an empty chain stays empty and the search is not
        // repeated on each call.
        chain.built = true;
        chain.resolved.reserve(256);
        // Stops at the first face; the remaining scripts wait until Lookup needs them.
        while (chain.faces.empty() && AddNextScript(chain, style)) {}
        if (chain.faces.empty() && !warnedNoFonts) {
            warnedNoFonts = true;
            Log::Warning("FontLibrary: no usable font, shipped or \"" + family +
                         "\" from fontconfig; text will not be drawn");
        }
        return chain;
    }

    // In ems: 600 units of 1000 give 0.6, and synthetic bold adds 1/24 for about 0.642. An advance
    // that cannot be read counts as 0.
    float AdvanceEm(const Face& face, FT_UInt glyphIndex) const {
        FT_Fixed advance = 0;
        if (FT_Get_Advance(face.ft, glyphIndex, FT_LOAD_NO_SCALE, &advance) != 0) return 0.0f;
        return static_cast<float>(advance) / face.unitsPerEm + (face.embolden ? EMBOLDEN_EM : 0.0f);
    }

    FontGlyphInfo Lookup(Chain& chain, char32_t codepoint, FontStyle style) {
        FontGlyphInfo info;
        if (chain.faces.empty()) return info;
        // Script faces come before any found for a single codepoint, as if all were opened at once.
        for (std::size_t checked = 0; !info.found;) {
            for (; checked < chain.faces.size() && !info.found; ++checked) {
                const FontFaceId id = chain.faces[checked];
                const FT_UInt index = FT_Get_Char_Index(faces[static_cast<std::size_t>(id)].ft, codepoint);
                if (index != 0) {
                    info.face = id;
                    info.glyphIndex = index;
                    info.found = true;
                }
            }
            if (!info.found && !AddNextScript(chain, style)) break;
        }
        if (!info.found) {
            const FontFaceId id = FindFace(nullptr, {codepoint}, style);
            if (id != NO_FACE) {
                // Cannot be a duplicate, since all the faces in the chain have just been found to
                // lack this codepoint. Later codepoints will try this face as well.
                chain.faces.push_back(id);
                info.face = id;
                info.glyphIndex = FT_Get_Char_Index(faces[static_cast<std::size_t>(id)].ft, codepoint);
                info.found = true;
            }
        }
        if (!info.found) {
            // The primary face's missing-glyph box stands in, so the gap is visible.
            info.face = chain.faces.front();
            // Here found stays false although face and glyph are set, which lets a caller tell the
            // box from a real glyph.
            info.glyphIndex = 0;
            if (missingWarnings < MAX_MISSING_GLYPH_WARNINGS) {
                ++missingWarnings;
                Log::Warning("FontLibrary: no font has " + CodepointName(codepoint) + "; drawing a box");
            }
        }
        info.advance = AdvanceEm(faces[static_cast<std::size_t>(info.face)], info.glyphIndex);
        return info;
    }
};

FontLibrary::FontLibrary(FontSources sources, std::string family, std::string fontconfigFile)
    : impl(std::make_unique<Impl>()) {
    impl->sources = sources;
    // The name fontconfig is asked for; shipped fonts are picked by file and ignore it.
    impl->family = family.empty() ? "sans" : std::move(family);
    impl->fontconfigFile = std::move(fontconfigFile);
    if (FT_Init_FreeType(&impl->ft) != 0) {
        impl->ft = nullptr;
        Log::Warning("FontLibrary: FreeType failed to start; text will not be drawn");
        // Text is already reported as not drawable, so BuiltChain's warning would be a second one
        // for the same cause.
        impl->warnedNoFonts = true;
    }
}

// Defined after Impl because unique_ptr needs the complete type to delete it.
FontLibrary::~FontLibrary() = default;

// Builds the regular chain if need be, so the first call may read font files.
bool FontLibrary::HasFonts() const { return !impl->BuiltChain(FontStyle::Regular).faces.empty(); }

// The reference stays good for the life of the library: nothing is erased from the map, and
// rehashing does not move its elements. The first request for a codepoint may open fonts; later
// ones cost one map lookup.
const FontGlyphInfo& FontLibrary::Resolve(char32_t codepoint, FontStyle style) {
    Impl::Chain& chain = impl->BuiltChain(style);
    if (chain.faces.empty()) return impl->nothing;
    auto it = chain.resolved.find(codepoint);
    if (it != chain.resolved.end()) return it->second;
    return chain.resolved.emplace(codepoint, impl->Lookup(chain, codepoint, style)).first->second;
}

FontFaceId FontLibrary::FaceFor(char32_t codepoint, FontStyle style) { return Resolve(codepoint, style).face; }

FontFaceId FontLibrary::PrimaryFace(FontStyle style) {
    const Impl::Chain& chain = impl->BuiltChain(style);
    return chain.faces.empty() ? NO_FACE : chain.faces.front();
}

// Asks this one face alone, without fallback.
bool FontLibrary::FaceHasGlyph(FontFaceId face, char32_t codepoint) const {
    const Impl::Face* f = impl->Get(face);
    return f && FT_Get_Char_Index(f->ft, codepoint) != 0;
}

FontMetrics FontLibrary::Metrics(FontFaceId face) const {
    const Impl::Face* f = impl->Get(face);
    return f ? f->metrics : FontMetrics{};
}

// The font still belongs to the library, whose destruction ends the pointer's life.
hb_font_t* FontLibrary::Shaper(FontFaceId face) const {
    const Impl::Face* f = impl->Get(face);
    return f ? f->hb : nullptr;
}

// An unknown face gives 1 and not 0, so a division by the result stays defined.
float FontLibrary::UnitsPerEm(FontFaceId face) const {
    const Impl::Face* f = impl->Get(face);
    return f ? f->unitsPerEm : 1.0f;
}

// The HarfBuzz font knows nothing of synthetic bold, so shaped advances lack this amount, given in
// ems.
float FontLibrary::ExtraAdvance(FontFaceId face) const {
    const Impl::Face* f = impl->Get(face);
    return f && f->embolden ? EMBOLDEN_EM : 0.0f;
}

// The output is reset first and filled after the last check, so a false return leaves an empty
// glyph.
bool FontLibrary::RenderGlyph(FontFaceId face, std::uint32_t glyphIndex, int pixelSize, GlyphBitmap& out) {
    out.width = out.height = out.bearingX = out.bearingY = 0;
    out.advance = 0.0f;
    out.pixels.clear();
    if (face < 0 || face >= static_cast<int>(impl->faces.size()) || pixelSize <= 0) return false;
    Impl::Face& f = impl->faces[static_cast<std::size_t>(face)];
    if (f.currentPixelSize != pixelSize) {
        if (FT_Set_Pixel_Sizes(f.ft, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            Log::Warning("FontLibrary: cannot size \"" + f.path + "\" to " + std::to_string(pixelSize) + " px");
            return false;
        }
        f.currentPixelSize = pixelSize;
    }
    // Embedded bitmaps are refused so that an outline is loaded, which the emboldening below
    // needs.
    if (FT_Load_Glyph(f.ft, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) {
        Log::Warning("FontLibrary: FreeType cannot load glyph " + std::to_string(glyphIndex) + " from \"" + f.path +
                     "\"");
        return false;
    }
    FT_GlyphSlot slot = f.ft->glyph;
    float extraAdvance = 0.0f;
    if (f.embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        // FreeType outlines are in 1/64 pixel. At 48 px the strength is 48 * 64 / 24 = 128, which
        // is 2 pixels, and the advance grows by the same 2.
        const FT_Pos strength = static_cast<FT_Pos>(static_cast<float>(pixelSize) * 64.0f * EMBOLDEN_EM);
        FT_Outline_Embolden(&slot->outline, strength);
        extraAdvance = static_cast<float>(pixelSize) * EMBOLDEN_EM;
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        Log::Warning("FontLibrary: FreeType cannot render glyph " + std::to_string(glyphIndex) + " from \"" + f.path +
                     "\"");
        return false;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    // A blank glyph such as a space has no rows and passes, giving true with no pixels but a valid
    // advance.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0) {
        Log::Warning("FontLibrary: unsupported bitmap format for glyph " + std::to_string(glyphIndex));
        return false;
    }
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.bearingX = slot->bitmap_left;
    out.bearingY = slot->bitmap_top;
    // The linear advance is the unhinted one in 16.16 fixed point, so 786432 means 12 pixels.
    out.advance = static_cast<float>(slot->linearHoriAdvance) / 65536.0f + extraAdvance;
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        // A negative pitch stores rows bottom up, so the top row is the last one in memory.
        const std::ptrdiff_t pitch = bitmap.pitch;
        const unsigned char* top = pitch < 0 ? bitmap.buffer + (out.height - 1) * -pitch : bitmap.buffer;
        // With 3 rows and a pitch of -4, top is buffer + 8 and row 1 is buffer + 4.
        const unsigned char* row = top + static_cast<std::ptrdiff_t>(y) * pitch;
        // The output is packed at width bytes per row, while the source pitch may include padding.
        std::uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width);
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (int x = 0; x < out.width; ++x) dst[x] = row[x];
        } else {
            // One bit per pixel, highest bit first: pixel 10 is in byte 1 under the mask 0x20.
            // Bits become 0 or 255 to match the grey format.
            for (int x = 0; x < out.width; ++x) dst[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
    }
    return true;
}

// Counts opened faces across both styles, including those that joined no chain.
int FontLibrary::FaceCount() const { return static_cast<int>(impl->faces.size()); }

std::string FontLibrary::FamilyName(FontFaceId face) const {
    const Impl::Face* f = impl->Get(face);
    return f ? f->family : std::string();
}

// For a shipped font this is the asset path beginning with "Fonts/", for a system font the file
// fontconfig named.
std::string FontLibrary::FilePath(FontFaceId face) const {
    const Impl::Face* f = impl->Get(face);
    return f ? f->path : std::string();
}

}  // namespace engine
