#include "engine/text/GlyphAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

namespace {

// Blank texels between glyphs so bilinear sampling never bleeds a neighbour in.
constexpr int PADDING = 1;

std::uint64_t GlyphKey(FontFaceId face, std::uint32_t glyphIndex, int pixelSize) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(face) & 0xFFFFu) << 48) |
           (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pixelSize) & 0xFFFFu) << 32) |
           static_cast<std::uint64_t>(glyphIndex);
}

}  // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pageSize) : fonts(fonts), pageSize(std::clamp(pageSize, 16, 8192)) {
    glyphs.reserve(512);
}

const AtlasGlyph* GlyphAtlas::Glyph(FontFaceId face, std::uint32_t glyphIndex, int pixelSize) {
    if (face == NO_FACE) return nullptr;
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

bool GlyphAtlas::PlaceOnPage(Page& target, int width, int height, int& x, int& y) {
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
    if (target.nextShelfY + h > pageSize) return false;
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
    if (width + PADDING > pageSize || height + PADDING > pageSize) {
        Log::Warning("GlyphAtlas: a " + std::to_string(width) + "x" + std::to_string(height) +
                     " glyph does not fit a " + std::to_string(pageSize) + " px page");
        return false;
    }
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (PlaceOnPage(pages[i], width, height, x, y)) {
            page = static_cast<int>(i);
            return true;
        }
    }
    if (static_cast<int>(pages.size()) >= MAX_PAGES) {
        if (!warnedFull) {
            warnedFull = true;
            Log::Warning("GlyphAtlas: all " + std::to_string(MAX_PAGES) + " pages are full; new glyphs are not drawn");
        }
        return false;
    }
    pages.emplace_back();
    pages.back().pixels.assign(static_cast<std::size_t>(pageSize) * static_cast<std::size_t>(pageSize), 0);
    page = static_cast<int>(pages.size() - 1);
    return PlaceOnPage(pages.back(), width, height, x, y);
}

void GlyphAtlas::Blit(int page, int x, int y, const GlyphBitmap& bitmap) {
    Page& target = pages[static_cast<std::size_t>(page)];
    for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(target.pixels.data() + static_cast<std::size_t>(y + row) * static_cast<std::size_t>(pageSize) +
                        static_cast<std::size_t>(x),
                    bitmap.pixels.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(bitmap.width),
                    static_cast<std::size_t>(bitmap.width));
    }
    AtlasRect& dirty = target.dirty;
    if (dirty.Empty()) {
        dirty = {x, y, x + bitmap.width, y + bitmap.height};
    } else {
        dirty.x0 = std::min(dirty.x0, x);
        dirty.y0 = std::min(dirty.y0, y);
        dirty.x1 = std::max(dirty.x1, x + bitmap.width);
        dirty.y1 = std::max(dirty.y1, y + bitmap.height);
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

void GlyphAtlas::MarkUploaded(int page) {
    if (page < 0 || page >= PageCount()) return;
    pages[static_cast<std::size_t>(page)].dirty = {};
}

void GlyphAtlas::Clear() {
    glyphs.clear();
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

void GlyphAtlas::Release() {
    glyphs.clear();
    glyphs.rehash(0);
    pages.clear();
    pages.shrink_to_fit();
    ++generation;
    ++clears;
    warnedFull = false;
}

}  // namespace engine
