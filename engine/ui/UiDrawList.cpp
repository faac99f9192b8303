/*
 * Collects UI quads and polygons into shared vertex and index arrays and splits them into batches
 * by texture. Each Add call first checks whether its texture can be drawn from a glyph atlas page,
 * remaps the uv if so, appends vertices and indices, and lastly calls Use to extend or open a
 * batch. SetGlyphAtlas therefore affects only draws added after it, and Clear leaves both the
 * atlas and the remembered notPictures in place.
 */
#include "engine/ui/UiDrawList.h"

#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/text/GlyphAtlas.h"

namespace engine {

namespace {

// A solid quad larger than this (screen pixels) keeps its own batch: drawn without a texture,
// it costs no texel fetch per fragment, which over a flash or a veil across the screen is
// worth more than the draw call saved.
constexpr float LARGE_SOLID_AREA = 128.0f * 128.0f;

bool InUnitSquare(glm::vec2 uv) { return uv.x >= 0.0f && uv.x <= 1.0f && uv.y >= 0.0f && uv.y <= 1.0f; }

// A rect of zero size sends every uv to the same point, which is how solid quads in the atlas
// ignore theirs.
glm::vec2 IntoRect(glm::vec2 uv, const glm::vec4& rect) { return {rect.x + uv.x * rect.z, rect.y + uv.y * rect.w}; }

}  // namespace

void UiDrawList::Clear() {
    vertexList.clear();
    indexList.clear();
    batchList.clear();
}

// Must run after the indices are appended: with 18 indices held and 6 of them new, a fresh batch
// starts at 12. Only the last batch is compared, since joining an earlier one would change the
// back to front order.
void UiDrawList::Use(const UiTexture& texture, std::uint32_t addedIndices) {
    if (batchList.empty() || !(batchList.back().texture == texture)) {
        UiBatch batch;
        batch.texture = texture;
        batch.firstIndex = static_cast<std::uint32_t>(indexList.size()) - addedIndices;
        batchList.push_back(batch);
    }
    batchList.back().indexCount += addedIndices;
}

// The atlas keeps alpha alone, so one texel that is not pure white, even a fully transparent one,
// rules the texture out.
bool UiDrawList::IsPicture(const Texture2D& texture) {
    if (texture.wrapMode() != TextureWrapMode::Clamp || texture.filterMode() != FilterMode::Bilinear) return false;
    const int width = texture.width(), height = texture.height();
    if (width <= 0 || height <= 0 || width > GlyphAtlas::MAX_PICTURE_SIZE || height > GlyphAtlas::MAX_PICTURE_SIZE)
        return false;
    const std::vector<std::uint8_t>& rgba = texture.pixelData();
    for (size_t i = 0; i < rgba.size(); i += 4)
        if (rgba[i] != 255 || rgba[i + 1] != 255 || rgba[i + 2] != 255) return false;
    return true;
}

bool UiDrawList::InAtlas(const UiTexture& texture, UiTexture& page, glm::vec4& rect) {
    if (!atlas) return false;
    const float size = static_cast<float>(atlas->PageSize());
    if (texture.kind == UiTextureKind::Solid) {
        const AtlasGlyph* block = atlas->SolidBlock();
        if (!block) return false;
        page = UiTexture::Glyphs(block->page);
        // The sample point sits one texel in from the block's corner.
        rect = {(static_cast<float>(block->x) + 1.0f) / size, (static_cast<float>(block->y) + 1.0f) / size, 0.0f, 0.0f};
        return true;
    }
    const Texture2D* picture = nullptr;
    if (texture.kind == UiTextureKind::Texture) picture = texture.texture;
    if (texture.kind == UiTextureKind::Sprite && texture.sprite && texture.sprite->texture()) {
        const Sprite& sprite = *texture.sprite;
        const SpriteRect whole{0.0f, 0.0f, static_cast<float>(sprite.texture()->width()),
                               static_cast<float>(sprite.texture()->height())};
        // Sprite uv are fractions of the sprite's rectangle; they match the texture's only when
        // the sprite covers all of it.
        if (sprite.rect() == whole) picture = sprite.texture().get();
    }
    if (!picture) return false;
    const AtlasGlyph* placed = atlas->FindPicture(picture->id(), picture->generation());
    if (!placed) {
        // Spares a scan of the pixels on each draw; a new generation of the same texture is
        // examined again.
        auto known = notPictures.find(picture->id());
        if (known != notPictures.end() && known->second == picture->generation()) return false;
        if (!IsPicture(*picture)) {
            notPictures[picture->id()] = picture->generation();
            return false;
        }
        // The atlas keeps rows top down; a texture keeps its bottom row first.
        const int width = picture->width(), height = picture->height();
        // With a height of 4, atlas row 0 is read from texture row 3; the offset 3 picks the alpha
        // byte.
        coverage.resize(static_cast<size_t>(width) * height);
        const std::vector<std::uint8_t>& rgba = picture->pixelData();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                coverage[static_cast<size_t>(y) * width + x] =
                    rgba[(static_cast<size_t>(height - 1 - y) * width + x) * 4 + 3];
        placed = atlas->Picture(picture->id(), picture->generation(), width, height, coverage.data());
        if (!placed) {
            notPictures[picture->id()] = picture->generation();
            return false;
        }
    }
    page = UiTexture::Glyphs(placed->page);
    rect = {static_cast<float>(placed->x) / size, static_cast<float>(placed->y) / size,
            static_cast<float>(placed->width) / size, static_cast<float>(placed->height) / size};
    return true;
}

void UiDrawList::AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight, const Color& color,
                         const UiTexture& texture) {
    UiTexture drawn = texture;
    glm::vec4 rect;
    // A picture is sampled inside itself only: uv beyond its edge keeps its own texture.
    const bool solid = texture.kind == UiTextureKind::Solid;
    // A 100 by 100 solid covers 10000 pixels, under the limit of 16384, and may use the atlas; 200
    // by 100 stays untextured.
    const bool movable = solid ? (max.x - min.x) * (max.y - min.y) <= LARGE_SOLID_AREA
                               : InUnitSquare(uvTopLeft) && InUnitSquare(uvBottomRight);
    if (movable && InAtlas(texture, drawn, rect)) {
        uvTopLeft = IntoRect(uvTopLeft, rect);
        uvBottomRight = IntoRect(uvBottomRight, rect);
    }
    const auto base = static_cast<std::uint32_t>(vertexList.size());
    // v runs down while y runs up, so the lower vertices take the bottom-right corner's v.
    vertexList.push_back({{min.x, min.y}, {uvTopLeft.x, uvBottomRight.y}, color});
    vertexList.push_back({{min.x, max.y}, {uvTopLeft.x, uvTopLeft.y}, color});
    vertexList.push_back({{max.x, max.y}, {uvBottomRight.x, uvTopLeft.y}, color});
    vertexList.push_back({{max.x, min.y}, {uvBottomRight.x, uvBottomRight.y}, color});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indexList.push_back(base + i);
    Use(drawn, 6);
}

void UiDrawList::AddFan(const UiVertex* vertices, int count, const UiTexture& texture) {
    if (count < 3) return;
    UiTexture drawn = texture;
    glm::vec4 rect;
    bool inside = true;
    float twiceArea = 0.0f;
    for (int i = 0; i < count; ++i) {
        inside = inside && InUnitSquare(vertices[i].uv);
        const glm::vec2 a = vertices[i].position, b = vertices[(i + 1) % count].position;
        // Shoelace sum: its sign follows the winding, hence the absolute value below, and the
        // modulo closes the outline.
        twiceArea += a.x * b.y - b.x * a.y;
    }
    const bool movable =
        texture.kind == UiTextureKind::Solid ? std::abs(twiceArea) * 0.5f <= LARGE_SOLID_AREA : inside;
    const bool moved = movable && InAtlas(texture, drawn, rect);
    const auto base = static_cast<std::uint32_t>(vertexList.size());
    for (int i = 0; i < count; ++i) {
        vertexList.push_back(vertices[i]);
        if (moved) vertexList.back().uv = IntoRect(vertices[i].uv, rect);
    }
    // Five vertices give the triangles 0 1 2, 0 2 3 and 0 3 4: nine indices, matching the count
    // passed to Use.
    for (int i = 1; i + 1 < count; ++i) {
        indexList.push_back(base);
        indexList.push_back(base + static_cast<std::uint32_t>(i));
        indexList.push_back(base + static_cast<std::uint32_t>(i + 1));
    }
    Use(drawn, static_cast<std::uint32_t>(3 * (count - 2)));
}

}  // namespace engine
