/*
 * Keeps GL copies of images and glyph atlas pages and uploads pixels only when the source's
 * generation differs from the one last uploaded. Get and GlyphPage create the GL texture on first
 * request and leave it bound when they return a handle. Get also stamps the entry with the frame,
 * which Sweep later compares to drop idle images; glyph pages stay until the atlas changes or
 * everything is released. Apart from ForgetAll, whatever creates, updates or deletes textures
 * needs the context current.
 */
#include "engine/backend/sdl/GlTextureCache.h"

#include "engine/render/Texture2D.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

GlTextureCache::GlTextureCache() { entries.reserve(128); }

GLuint GlTextureCache::Get(const Texture2D& texture, long long frame) {
    // Leaves before an entry is made or stamped, so an empty texture binds nothing and an older
    // entry under its id keeps ageing.
    if (texture.width() == 0 || texture.height() == 0) return 0;
    Entry& e = entries[texture.id()];
    e.lastUsedFrame = frame;
    const bool fresh = e.handle == 0;
    if (fresh) glGenTextures(1, &e.handle);
    glBindTexture(GL_TEXTURE_2D, e.handle);
    if (fresh || e.generation != texture.generation()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Rows go up bottom first, so texture coordinate v = 0 is the bottom row.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.pixelData().data());
        e.generation = texture.generation();
    }
    // Sampling parameters belong to the texture object, so the entry remembers the last ones set
    // and only a change costs GL calls. A new entry starts at -1 for both.
    const int wrap = static_cast<int>(texture.wrapMode());
    const int filter = static_cast<int>(texture.filterMode());
    if (wrap != e.wrap) {
        const GLint mode = texture.wrapMode() == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
        e.wrap = wrap;
    }
    if (filter != e.filter) {
        const GLint mode = texture.filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
        e.filter = filter;
    }
    return e.handle;
}

void GlTextureCache::SetUpGlyphPage() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage reads as alpha over white, so one shader draws glyphs and images alike.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
}

GLuint GlTextureCache::GlyphPage(const GlyphAtlas& atlas, GlyphAtlas* markable, int page) {
    if (page < 0 || page >= atlas.PageCount()) return 0;
    // Pages are found by index alone, so another atlas would otherwise be handed the previous
    // one's textures.
    if (pagesOwner != &atlas) {
        for (Page& p : pages)
            if (p.handle) glDeleteTextures(1, &p.handle);
        pages.clear();
        pagesOwner = &atlas;
    }
    // Only makes empty slots; a page gets its texture when it is first asked for.
    if (pages.size() < static_cast<size_t>(GlyphAtlas::MAX_PAGES)) pages.resize(GlyphAtlas::MAX_PAGES);
    Page& p = pages[static_cast<size_t>(page)];
    const int size = atlas.PageSize();
    const bool fresh = p.handle == 0;
    if (fresh) {
        glGenTextures(1, &p.handle);
        glBindTexture(GL_TEXTURE_2D, p.handle);
        SetUpGlyphPage();
    } else {
        glBindTexture(GL_TEXTURE_2D, p.handle);
    }
    const std::uint64_t generation = atlas.PageGeneration(page);
    if (fresh || p.generation != generation) {
        // Single-byte pixels leave no padding between rows, whatever the page width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const AtlasRect dirty = atlas.DirtyRect(page);
        // A part upload needs a texture that already has storage, a caller who can mark the page
        // and a rectangle to send; otherwise the whole page goes up.
        if (fresh || !markable || dirty.Empty()) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.Pixels(page));
        } else {
            // Rows of the page go up top first: texture v = 0 is the page's first row.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, size);
            // The pointer stays at the page's start and the skips find the rectangle: x0 = 8, y0 =
            // 2 in a page 512 wide starts at byte 2 * 512 + 8 = 1032.
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, dirty.x0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, dirty.y0);
            glTexSubImage2D(GL_TEXTURE_2D, 0, dirty.x0, dirty.y0, dirty.x1 - dirty.x0, dirty.y1 - dirty.y0, GL_RED,
                            GL_UNSIGNED_BYTE, atlas.Pixels(page));
            // Unpack state belongs to the context, and Get sets only the alignment, so leftover
            // values would shift its next upload.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (markable) markable->MarkUploaded(page);
        p.generation = generation;
    }
    return p.handle;
}

void GlTextureCache::Sweep(long long frame, long long maxIdleFrames) {
    for (auto it = entries.begin(); it != entries.end();) {
        // With maxIdleFrames 60, an image last used in frame 100 survives frame 160 and goes in
        // frame 161.
        if (frame - it->second.lastUsedFrame > maxIdleFrames) {
            if (it->second.handle) glDeleteTextures(1, &it->second.handle);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::ReleaseAll() {
    for (auto& entry : entries)
        if (entry.second.handle) glDeleteTextures(1, &entry.second.handle);
    entries.clear();
    for (Page& p : pages)
        if (p.handle) glDeleteTextures(1, &p.handle);
    pages.clear();
    pagesOwner = nullptr;
}

// Makes no GL calls, for handles that died with their context; the next request creates and
// uploads each texture anew.
void GlTextureCache::ForgetAll() {
    entries.clear();
    pages.clear();
    pagesOwner = nullptr;
}

}  // namespace engine
