#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

namespace engine {

class GlyphAtlas;
class Texture2D;

// Textures as uploaded, keyed by the texture's id and re-uploaded when its generation moves
// on; glyph atlas pages as single-channel textures that read as white with coverage in alpha,
// updated by their dirty rectangles. Entries unused for a while are deleted by Sweep.
class GlTextureCache {
public:
    GlTextureCache();
    // 0 for a texture with no pixels.
    GLuint Get(const Texture2D& texture, long long frame);
    // Sampling parameters of a glyph page, for the texture bound now.
    static void SetUpGlyphPage();
    // `markable` is the same atlas when the caller may mark its pages uploaded, else null
    // (then a changed page goes up whole).
    GLuint GlyphPage(const GlyphAtlas& atlas, GlyphAtlas* markable, int page);
    void Sweep(long long frame, long long maxIdleFrames);
    void ReleaseAll();
    void ForgetAll();
    int size() const { return static_cast<int>(entries.size() + pages.size()); }

private:
    struct Entry {
        GLuint handle = 0;
        std::uint64_t generation = 0;
        int wrap = -1;
        int filter = -1;
        long long lastUsedFrame = 0;
    };
    struct Page {
        GLuint handle = 0;
        std::uint64_t generation = 0;
    };

    std::unordered_map<std::uint64_t, Entry> entries;
    std::vector<Page> pages;
    const GlyphAtlas* pagesOwner = nullptr;
};

}  // namespace engine
