#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Color.h"

namespace engine {

class GlyphAtlas;
class Sprite;
class Texture2D;

// What a batch samples. Solid draws the vertex colour alone (uv unused); Texture multiplies
// a raw image's RGBA texture onto the vertex colour; Sprite does the same with a sprite's
// texture, the uv being fractions of the sprite's own rectangle (the renderer maps them into
// the texture with Sprite::uvRect); GlyphPage samples one single-channel page of the glyph
// atlas as coverage (alpha) for the vertex colour.
enum class UiTextureKind : std::uint8_t { Solid, Texture, Sprite, GlyphPage };

struct UiTexture {
    UiTextureKind kind = UiTextureKind::Solid;
    const Texture2D* texture = nullptr;  // valid for the frame: the graphic holds it
    const Sprite* sprite = nullptr;      // likewise
    int glyphPage = 0;

    static UiTexture Solid() { return {}; }
    static UiTexture Of(const Texture2D* t) {
        return t ? UiTexture{UiTextureKind::Texture, t, nullptr, 0} : UiTexture{};
    }
    static UiTexture Of(const Sprite* s) { return s ? UiTexture{UiTextureKind::Sprite, nullptr, s, 0} : UiTexture{}; }
    static UiTexture Glyphs(int page) { return {UiTextureKind::GlyphPage, nullptr, nullptr, page}; }
    bool operator==(const UiTexture&) const = default;
};

// Position in screen pixels (origin bottom left, y up). uv for every kind: u right, v down
// from the picture's top edge, as fractions of the texture, the sprite's rectangle or the
// atlas page (whose rows are stored top down, so its v needs no flip; Texture2D keeps row 0
// at the bottom, so texture and sprite v is flipped when sampling). Colour is straight (not
// premultiplied) alpha: blend with SRC_ALPHA, ONE_MINUS_SRC_ALPHA. Triangles come in either
// winding: draw without culling.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color;
};

// A run of triangles that share one texture: indices [firstIndex, firstIndex + indexCount).
struct UiBatch {
    UiTexture texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// One frame of UI as indexed triangles, back to front: canvases by sorting order, each in
// hierarchy order (parents under children, later siblings on top). Consecutive draws with
// the same texture share a batch. With a glyph atlas set, small solid quads and small white
// pictures (clamped, bilinear textures whose texels differ only in alpha: the UI's shapes and
// icons) are drawn from the atlas's pages instead, so that they share the text's batches;
// they sample the same values there. Clearing keeps the storage, so a frame like the last
// one allocates nothing.
class UiDrawList {
public:
    void Clear();

    // An axis-aligned quad from min to max (screen pixels) with the given uv at its top-left
    // and bottom-right corners. Vertices go lower-left, upper-left, upper-right, lower-right.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, const Color& color,
                 const UiTexture& texture);
    // A convex polygon as a triangle fan around its first vertex.
    void AddFan(const UiVertex* vertices, int count, const UiTexture& texture);

    const std::vector<UiVertex>& vertices() const { return vertexList; }
    const std::vector<std::uint32_t>& indices() const { return indexList; }
    const std::vector<UiBatch>& batches() const { return batchList; }
    bool empty() const { return indexList.empty(); }

    // The atlas whose pages GlyphPage batches refer to (null when no text was drawn).
    const GlyphAtlas* glyphAtlas() const { return atlas; }
    void SetGlyphAtlas(GlyphAtlas* value) { atlas = value; }

private:
    void Use(const UiTexture& texture, std::uint32_t addedIndices);
    // Where `texture` sits in the atlas: the page to draw from, and the picture's rectangle
    // there (x, y, width, height as fractions of the page; a point for solid quads). False
    // when it is to be drawn as it is.
    bool InAtlas(const UiTexture& texture, UiTexture& page, glm::vec4& rect);
    bool IsPicture(const Texture2D& texture);

    std::vector<UiVertex> vertexList;
    std::vector<std::uint32_t> indexList;
    std::vector<UiBatch> batchList;
    GlyphAtlas* atlas = nullptr;
    // Textures found not to be pictures, with the generation they were found at.
    std::unordered_map<std::uint64_t, std::uint64_t> notPictures;
    std::vector<std::uint8_t> coverage;
};

}  // namespace engine
