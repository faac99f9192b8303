#pragma once

#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Texture2D.h"

namespace engine {

// A rectangle of a texture in pixels, origin at the texture's bottom left.
struct SpriteRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool operator==(const SpriteRect&) const = default;
};

// A picture cut from a texture: the rectangle, a pivot (0..1 within the rectangle) and an
// optional 9-slice border in pixels (left, bottom, right, top) that stays unstretched.
class Sprite {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    Sprite(std::shared_ptr<Texture2D> texture, SpriteRect rect, glm::vec2 pivot = {0.5f, 0.5f},
           float pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT, glm::vec4 border = glm::vec4(0.0f));

    // The whole texture as one sprite.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);
    // Resources/<path>.png (the extension may be given or left off). A missing or unreadable
    // file gives one error line naming it and null. Loads of the same path share one sprite.
    static std::shared_ptr<Sprite> Load(const std::string& path);
    // The same, but a missing file is not an error: null without a line (the caller decides).
    static std::shared_ptr<Sprite> TryLoad(const std::string& path);

    const std::shared_ptr<Texture2D>& texture() const { return spriteTexture; }
    const SpriteRect& rect() const { return spriteRect; }
    glm::vec2 pivot() const { return spritePivot; }
    glm::vec4 border() const { return spriteBorder; }
    bool hasBorder() const;
    float pixelsPerUnit() const { return unitPixels; }
    const std::string& name() const { return spriteName; }
    void SetName(std::string name) { spriteName = std::move(name); }

    // The rectangle in texture coordinates: (u0, v0, u1, v1), v growing upwards.
    glm::vec4 uvRect() const;

private:
    static std::shared_ptr<Sprite> LoadFromResources(const std::string& path, bool reportMissing);
    std::shared_ptr<Texture2D> spriteTexture;
    SpriteRect spriteRect;
    glm::vec2 spritePivot;
    float unitPixels;
    glm::vec4 spriteBorder;
    std::string spriteName;
};

}  // namespace engine
