#pragma once

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Texture2D;

// A whole texture (or the part uvRect picks) stretched over its rectangle; without a texture
// a plain rectangle of its colour. uvRect is in texture fractions from the bottom-left
// corner (x, y), then width and height; values past 0..1 repeat or clamp by the texture's
// wrap mode.
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return textureRef; }
    void SetTexture(std::shared_ptr<Texture2D> value) { textureRef = std::move(value); }
    const Rect& uvRect() const { return uv; }
    void SetUvRect(const Rect& value) { uv = value; }

    void Populate(const RectPlacement& placement, UiBuildContext& context) override;

private:
    std::shared_ptr<Texture2D> textureRef;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
