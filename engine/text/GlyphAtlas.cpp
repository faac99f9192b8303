/*
 * Packs glyph bitmaps and coverage pictures into square pages of one byte per texel, and tracks
 * which part of each page has changed since its last upload. On a cache miss Glyph rasterises,
 * Place finds room on a shelf, Blit copies the rows and MarkDirty grows the page's rectangle.
 * Glyph shelves grow down from the top of a page, picture shelves grow up from the bottom of the
 * first page, and the fronts nextShelfY and pictureTop must not cross. A reader takes DirtyRect
 * and Pixels, then calls MarkUploaded. Clear and Release forget the glyphs but keep the places
 * given to pictures.
 */
#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {

// Blank texels between glyphs so bilinear sampling never bleeds a neighbour in.
constexpr int PADDING = 1;

// The solid block's key among the pictures; texture ids, the other keys, start at 1.
constexpr std::uint64_t SOLID_KEY = 0;
// A picture's ring of edge copies, each side.
constexpr int RING = 1;

// Face goes in bits 48 to 63, size in bits 32 to 47 and glyph index below them: face 2, size 24,
// glyph 65 gives 0x0002001800000041. Face and size must fit 16 bits, or two glyphs would share a
// key.
std::uint64_t GlyphKey(FontFaceId face, std::uint32_t glyphIndex, int pixelSize) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(face) & 0xFFFFu) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize) & 0xFFFFu) << 32) |
           static_cast<std::uint64_t>(glyphIndex);
}

}  // namespace

// pictureTop starts from the clamped member, not the raw argument, so pageSize has to be declared
// before pictureTop in the class.
GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pageSize)
    : fonts(fonts), pageSize(std::clamp(pageSize, 16, 8192)), pictureTop(this->pageSize) {
    glyphs.reserve(512);
}

// Null comes back only for NO_FACE; a glyph that failed or has no pixels still yields its cached
// entry. Clear and Release empty the map, so the pointer must not be kept past either.
const AtlasGlyph* GlyphAtlas::Glyph(FontFaceId face, std::uint32_t glyphIndex, int pixelSize) {
    if (face == NO_FACE) return nullptr;
    // Clamped before the key is built, so all sizes above the maximum share one entry.
    pixelSize = std::clamp(pixelSize, 1, MAX_PIXEL_SIZE);
    const std::uint64_t key = GlyphKey(face, glyphIndex, pixelSize);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return &it->second;

    // Cached even when it fails, so a bad glyph is not retried every frame.
    AtlasGlyph& glyph = glyphs[key];
    if (!fonts.RenderGlyph(face, glyphIndex, pixelSize, scratch)) return &glyph;
    glyph.bearingX = scratch.bearingX;
    glyph.bearingY = scratch.bearingY;
    glyph.advance = scratch.advance;
    // A glyph without pixels, such as a space, keeps its advance but takes no room on a page.
    if (scratch.width <= 0 || scratch.height <= 0) return &glyph;

    int page = 0;
    int x = 0;
    int y = 0;
    if (!Place(scratch.width, scratch.height, page, x, y)) return &glyph;
    Blit(page, x, y, scratch);
    glyph.page = page;
    glyph.x = x;
    glyph.y = y;
    glyph.width = scratch.width;
    glyph.height = scratch.height;
    return &glyph;
}

// Lookup without pixels: null means the caller has to go through Picture with the coverage,
// because the key is new, the version changed, or Clear or Release wiped the copy.
const AtlasGlyph* GlyphAtlas::FindPicture(std::uint64_t key, std::uint64_t version) const {
    auto it = pictures.find(key);
    if (it == pictures.end() || it->second.version != version || !it->second.copied) return nullptr;
    return &it->second.placed;
}

const AtlasGlyph* GlyphAtlas::Picture(std::uint64_t key, std::uint64_t version, int width, int height,
                                      const std::uint8_t* coverage) {
    auto it = pictures.find(key);
    if (it != pictures.end() && it->second.version == version) {
        // Width 0 records that this version found no room, so it is not tried again until the
        // version changes.
        if (it->second.placed.width == 0) return nullptr;
        if (it->second.copied) return &it->second.placed;
    }
    // Checked before the map is touched, so a rejected call leaves an older version's entry as it
    // was.
    if (width <= 0 || height <= 0 || width > MAX_PICTURE_SIZE || height > MAX_PICTURE_SIZE || !coverage) return nullptr;
    KeptPicture& picture = pictures[key];
    picture.version = version;
    // A picture of the same size goes back where it was.
    if (picture.placed.width != width || picture.placed.height != height) {
        int x = 0, y = 0;
        // The ring is part of the reserved area: a 2x2 picture asks for 4x4, and PlacePicture adds
        // the padding to make 5x5.
        if (!PlacePicture(width + 2 * RING, height + 2 * RING, x, y)) {
            picture.placed = {};
            picture.copied = false;
            return nullptr;
        }
        picture.placed = {0, x + RING, y + RING, width, height, 0, 0, 0.0f};
    }
    // After Release a picture can still have its place while no page exists to hold it.
    if (pages.empty()) AddPage();
    BlitPicture(0, picture.placed.x - RING, picture.placed.y - RING, width, height, coverage);
    picture.copied = true;
    return &picture.placed;
}

// Tries the open shelves first, then starts a new one directly above the topmost. On a 1024 texel
// page a 4x4 request needs 5 rows with padding, so the first shelf starts at y 1019.
bool GlyphAtlas::PlacePicture(int width, int height, int& x, int& y) {
    const int w = width + PADDING;
    const int h = height + PADDING;
    for (Shelf& shelf : pictureShelves) {
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.cursorX + w <= pageSize) {
            x = shelf.cursorX;
            y = shelf.y;
            shelf.cursorX += w;
            return true;
        }
    }
    const int top = pictureTop - h;
    // Pictures may take at most the bottom quarter of the page, rows 768 and below at a page size
    // of 1024.
    if (top < pageSize - pageSize / 4) return false;
    if (!pages.empty() && top < pages.front().nextShelfY) return false;  // the glyphs' shelves reach down there
    // Place passes this as the first page's limit, so lowering it also stops new glyph shelves
    // from reaching the pictures.
    pictureTop = top;
    pictureShelves.push_back({top, h, w});
    x = 0;
    y = top;
    return true;
}

// The version is constant, so repeated calls return the kept block, and the first call after Clear
// or Release copies it again.
const AtlasGlyph* GlyphAtlas::SolidBlock() {
    static constexpr std::uint8_t FULL[4] = {255, 255, 255, 255};
    return Picture(SOLID_KEY, 1, 2, 2, FULL);
}

// Shelf packing, with padding counted on the right and bottom. A 10x14 glyph needs 11x15 and
// accepts shelves 15 to 20 high (15 + 3 + 2). limitY bounds new shelves only; existing ones
// already lie above it.
bool GlyphAtlas::PlaceOnPage(Page& target, int width, int height, int limitY, int& x, int& y) {
    const int w = width + PADDING;
    const int h = height + PADDING;
    // A shelf a little taller than the glyph is fine; a much taller one would waste its row.
    for (Shelf& shelf : target.shelves) {
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.cursorX + w <= pageSize) {
            x = shelf.cursorX;
            y = shelf.y;
            shelf.cursorX += w;
            return true;
        }
    }
    if (target.nextShelfY + h > limitY) return false;
    Shelf shelf;
    shelf.y = target.nextShelfY;
    shelf.height = h;
    shelf.cursorX = w;
    target.nextShelfY += h;
    target.shelves.push_back(shelf);
    x = 0;
    y = shelf.y;
    return true;
}

bool GlyphAtlas::Place(int width, int height, int& page, int& x, int& y) {
    // PlaceOnPage does not check the width when it opens a new shelf, so it relies on this test.
    if (width + PADDING > pageSize || height + PADDING > pageSize) {
        Log::Warning("GlyphAtlas: a " + std::to_string(width) + "x" + std::to_string(height) +
                     " glyph does not fit a " + std::to_string(pageSize) + " px page");
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // The first page's pictures keep its bottom rows.
        if (PlaceOnPage(pages[i], width, height, i == 0 ? pictureTop : pageSize, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    if (static_cast<int>(pages.size()) >= MAX_PAGES) {
        // Logged once until Clear or Release resets the flag, since each further new glyph would
        // end up here.
        if (!warnedFull) {
            warnedFull = true;
            Log::Warning("GlyphAtlas: all " + std::to_string(MAX_PAGES) + " pages are full; new glyphs are not drawn");
        }
        return false;
    }
    AddPage();
    page = static_cast<int>(pages.size() - 1);
    // A fresh first page also stops at pictureTop, because pictures keep their rows through
    // Release.
    return PlaceOnPage(pages.back(), width, height, page == 0 ? pictureTop : pageSize, x, y);
}

// Zero means no coverage, which is what makes the padding blank. The page is not marked dirty
// here; the blits do that.
void GlyphAtlas::AddPage() {
    pages.emplace_back();
    pages.back().pixels.assign(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageSize), 0);
}

// Bitmap rows are tightly packed while page rows are pageSize apart, hence one copy per row. The
// padding is not written.
void GlyphAtlas::Blit(int page, int x, int y, const GlyphBitmap& bitmap) {
    Page& target = pages[static_cast<std::size_t>(page)];
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(target.pixels.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pageSize) +
                        static_cast<std::size_t>(x),
                    bitmap.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                    static_cast<std::size_t>(bitmap.width));
    }
    MarkDirty(page, {x, y, x + bitmap.width, y + bitmap.height});
}

// (x, y) is the ring's top-left corner; the picture sits RING texels in.
void GlyphAtlas::BlitPicture(int page, int x, int y, int width, int height, const std::uint8_t* coverage) {
    Page& target = pages[static_cast<std::size_t>(page)];
    const std::size_t stride = static_cast<std::size_t>(pageSize);
    // Rows -1 and height are clamped to the first and last picture row, and the fills repeat each
    // row's end texels, so sampling at the picture's edge blends with its own edge value instead
    // of blank texels.
    for (int row = -RING; row < height + RING; ++row) {
        const std::uint8_t* source = coverage + static_cast<std::size_t>(std::clamp(row, 0, height - 1)) * width;
        std::uint8_t* out = target.pixels.data() + static_cast<std::size_t>(y + RING + row) * stride + x;
        std::fill(out, out + RING, source[0]);
        std::memcpy(out + RING, source, static_cast<std::size_t>(width));
        std::fill(out + RING + width, out + 2 * RING + width, source[width - 1]);
    }
    MarkDirty(page, {x, y, x + width + 2 * RING, y + height + 2 * RING});
}

// Keeps one bounding box per page, with x1 and y1 exclusive: {0, 0, 10, 14} joined with {11, 0,
// 20, 12} becomes {0, 0, 20, 14}. An empty box is replaced, as joining with its zeros would
// stretch the area to the origin.
void GlyphAtlas::MarkDirty(int page, const AtlasRect& area) {
    Page& target = pages[static_cast<std::size_t>(page)];
    AtlasRect& dirty = target.dirty;
    if (dirty.Empty()) {
        dirty = area;
    } else {
        dirty.x0 = std::min(dirty.x0, area.x0);
        dirty.y0 = std::min(dirty.y0, area.y0);
        dirty.x1 = std::max(dirty.x1, area.x1);
        dirty.y1 = std::max(dirty.y1, area.y1);
    }
    // Page generations come from the atlas's counter, so a page made anew after Release never
    // repeats a generation its predecessor was uploaded with.
    target.generation = ++generation;
}

const std::uint8_t* GlyphAtlas::Pixels(int page) const {
    if (page < 0 || page >= PageCount()) return nullptr;
    return pages[static_cast<std::size_t>(page)].pixels.data();
}

std::uint64_t GlyphAtlas::PageGeneration(int page) const {
    if (page < 0 || page >= PageCount()) return 0;
    return pages[static_cast<std::size_t>(page)].generation;
}

AtlasRect GlyphAtlas::DirtyRect(int page) const {
    if (page < 0 || page >= PageCount()) return {};
    return pages[static_cast<std::size_t>(page)].dirty;
}

// Forgets the changed area but leaves the generation alone, so call it once the rectangle has been
// copied and before anything new is drawn.
void GlyphAtlas::MarkUploaded(int page) {
    if (page < 0 || page >= PageCount()) return;
    pages[static_cast<std::size_t>(page)].dirty = {};
}

// Keeps the pages allocated and marks them wholly dirty because every texel was wiped. Picture
// shelves and pictureTop stay, so Picture refills the same spots once it is given the coverage
// again.
void GlyphAtlas::Clear() {
    glyphs.clear();
    for (auto& entry : pictures) entry.second.copied = false;
    for (Page& page : pages) {
        std::fill(page.pixels.begin(), page.pixels.end(), std::uint8_t{0});
        page.shelves.clear();
        page.nextShelfY = 0;
        page.dirty = {0, 0, pageSize, pageSize};
        page.generation = ++generation;
    }
    ++clears;
    warnedFull = false;
}

// Gives the page memory back as well, so page queries answer null, 0 or empty until something is
// drawn again. The generation counter carries on and must not be reset.
void GlyphAtlas::Release() {
    glyphs.clear();
    glyphs.rehash(0);
    for (auto& entry : pictures) entry.second.copied = false;
    pages.clear();
    pages.shrink_to_fit();
    ++generation;
    ++clears;
    warnedFull = false;
}

}  // namespace engine
