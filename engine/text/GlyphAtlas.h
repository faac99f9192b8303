#pragma once

#include "engine/text/FontLibrary.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

struct AtlasRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;  // exclusive
    int y1 = 0;  // exclusive
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
};

// One rasterised glyph: where it sits in the atlas and how it sits on the pen.
struct AtlasGlyph {
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;  // 0 for blanks (space) and for glyphs that could not be placed
    int height = 0;
    int bearingX = 0;  // pen to left edge, pixels
    int bearingY = 0;  // baseline up to top edge, pixels
    float advance = 0.0f;
};

// Coverage (alpha) bitmaps of glyphs, packed on shelves into square pages that the
// renderer uploads as single-channel textures. Glyphs are keyed by (face, glyph index,
// pixel size) and rasterised the first time they are asked for; after that a lookup
// allocates nothing. Pages are added when one fills, up to MAX_PAGES.
class GlyphAtlas {
public:
    static constexpr int DEFAULT_PAGE_SIZE = 2048;
    static constexpr int MAX_PAGES = 8;
    static constexpr int MAX_PIXEL_SIZE = 1024;

    explicit GlyphAtlas(FontLibrary& fonts, int pageSize = DEFAULT_PAGE_SIZE);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Null only for NO_FACE; a glyph that failed to rasterise comes back empty (nothing drawn).
    const AtlasGlyph* Glyph(FontFaceId face, std::uint32_t glyphIndex, int pixelSize);

    // A coverage picture kept beside the glyphs (UI shapes: white with only their alpha
    // varying), so that what draws them batches with text. `key` names the picture and
    // `version` its content: the picture is copied in when first asked for, when the version
    // changes, and after Clear or Release (which keep its place). `coverage` is width * height
    // values, rows top down. The picture is ringed by a copy of its edge texels, so that
    // bilinear sampling inside it reads as from a texture of its own clamped to its edge.
    // Pictures stay in the bottom quarter of the first page, packed in the order they are
    // first asked for, whatever the glyphs do, so a picture always samples the same. Null when
    // it is larger than MAX_PICTURE_SIZE or there is no room left.
    static constexpr int MAX_PICTURE_SIZE = 256;
    const AtlasGlyph* Picture(std::uint64_t key, std::uint64_t version, int width, int height,
                              const std::uint8_t* coverage);
    // The picture kept under `key` at `version` with its texels in place, else null (no copying).
    const AtlasGlyph* FindPicture(std::uint64_t key, std::uint64_t version) const;
    // A block of full coverage: its centre samples exactly 1, so solid quads batch with text.
    const AtlasGlyph* SolidBlock();

    int PageSize() const { return pageSize; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    // PageSize() * PageSize() bytes, rows top down; null for a page that does not exist.
    const std::uint8_t* Pixels(int page = 0) const;

    // Bumps whenever any page's pixels change; compare with the value last uploaded.
    std::uint64_t Generation() const { return generation; }
    std::uint64_t PageGeneration(int page) const;
    // The area changed since MarkUploaded(page); empty when the page is up to date.
    AtlasRect DirtyRect(int page) const;
    void MarkUploaded(int page);

    // Forgets every glyph and blanks the pages, keeping their storage.
    void Clear();
    // Forgets every glyph and frees the pages (low memory); glyphs rasterise again when asked for.
    void Release();
    // Counts Clear and Release: glyph positions looked up before a change are stale after it.
    std::uint64_t Clears() const { return clears; }
    int GlyphCount() const { return static_cast<int>(glyphs.size()); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int cursorX = 0;
    };
    struct Page {
        std::vector<std::uint8_t> pixels;
        std::vector<Shelf> shelves;
        int nextShelfY = 0;
        AtlasRect dirty;
        std::uint64_t generation = 0;
    };

    struct KeptPicture {
        std::uint64_t version = 0;
        AtlasGlyph placed;    // width 0: there was no room
        bool copied = false;  // its texels are on the page
    };

    bool Place(int width, int height, int& page, int& x, int& y);
    bool PlaceOnPage(Page& target, int width, int height, int limitY, int& x, int& y);
    bool PlacePicture(int width, int height, int& x, int& y);
    void AddPage();
    void Blit(int page, int x, int y, const GlyphBitmap& bitmap);
    void BlitPicture(int page, int x, int y, int width, int height, const std::uint8_t* coverage);
    void MarkDirty(int page, const AtlasRect& area);

    FontLibrary& fonts;
    int pageSize;
    std::vector<Page> pages;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    std::unordered_map<std::uint64_t, KeptPicture> pictures;
    // The pictures' shelves, from the first page's bottom row up to pictureTop.
    std::vector<Shelf> pictureShelves;
    int pictureTop = 0;
    GlyphBitmap scratch;
    std::uint64_t generation = 0;
    std::uint64_t clears = 0;
    bool warnedFull = false;
};

}  // namespace engine
