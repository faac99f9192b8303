/*
 * Makes sprites from textures and loads them by path through a cache. A load first looks for a
 * living sprite under that path, then reads the file, decodes it, wraps the whole texture in a
 * sprite and records it. The cache does not keep sprites alive; their holders do.
 */
#include "engine/render/Sprite.h"

#include <unordered_map>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

Sprite::Sprite(std::shared_ptr<Texture2D> texture, SpriteRect rect, glm::vec2 pivot, float pixelsPerUnit,
               glm::vec4 border)
    : spriteTexture(std::move(texture)),
      spriteRect(rect),
      spritePivot(pivot),
      unitPixels(pixelsPerUnit > 0.0f ? pixelsPerUnit : DEFAULT_PIXELS_PER_UNIT),
      spriteBorder(border) {
    // Reads the member, since the parameter was moved from above.
    if (spriteTexture) spriteName = spriteTexture->name();
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    if (!texture) return nullptr;
    // The size is taken before the texture is moved into the sprite.
    const SpriteRect rect{0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    return std::make_shared<Sprite>(std::move(texture), rect);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) { return LoadFromResources(path, true); }

std::shared_ptr<Sprite> Sprite::TryLoad(const std::string& path) { return LoadFromResources(path, false); }

std::shared_ptr<Sprite> Sprite::LoadFromResources(const std::string& path, bool reportMissing) {
    // Weak entries: a sprite nobody holds any more is freed, and the next load reads it again.
    static std::unordered_map<std::string, std::weak_ptr<Sprite>> loaded;
    // An entry whose sprite has been freed fails to lock; the load goes on and overwrites it
    // below.
    if (auto it = loaded.find(path); it != loaded.end())
        if (std::shared_ptr<Sprite> alive = it->second.lock()) return alive;

    const bool hasExtension = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
    const std::string file = "Resources/" + path + (hasExtension ? "" : ".png");
    const FileRead read = Assets::Read(file);
    if (!read) {
        // TryLoad stays silent only for a missing file; any other read failure is logged for both
        // callers.
        if (reportMissing || !read.Missing())
            Log::Error("Sprite: cannot open " + file + ": " + read.Error() + "; not drawn");
        return nullptr;
    }
    std::shared_ptr<Texture2D> texture = Texture2D::FromPng(read.Bytes(), file);
    if (!texture) return nullptr;
    texture->SetWrapMode(TextureWrapMode::Clamp);
    std::shared_ptr<Sprite> sprite = FromTexture(std::move(texture));
    sprite->SetName(hasExtension ? path.substr(0, path.size() - 4) : path);
    // Recorded only on success, so a failed load is tried again next time. The key is the path as
    // the caller spelled it.
    loaded[path] = sprite;
    return sprite;
}

bool Sprite::hasBorder() const {
    return spriteBorder.x > 0.0f || spriteBorder.y > 0.0f || spriteBorder.z > 0.0f || spriteBorder.w > 0.0f;
}

// A rectangle at (64, 32) of size 128 x 64 in a 256 x 128 texture gives (0.25, 0.25, 0.75, 0.75).
// Without a texture, or with an empty one, the full range avoids dividing by zero.
glm::vec4 Sprite::uvRect() const {
    if (!spriteTexture || spriteTexture->width() == 0 || spriteTexture->height() == 0) return {0, 0, 1, 1};
    const float w = static_cast<float>(spriteTexture->width());
    const float h = static_cast<float>(spriteTexture->height());
    return {spriteRect.x / w, spriteRect.y / h, (spriteRect.x + spriteRect.width) / w,
            (spriteRect.y + spriteRect.height) / h};
}

}  // namespace engine
