#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

// RGBA8 pixels kept on the CPU; row 0 is the bottom row. Pixel writes change only the CPU
// copy: Apply() marks them for upload (the renderer re-uploads when generation() moves on).
class Texture2D {
public:
    static constexpr int MAX_SIZE = 8192;

    Texture2D(int width, int height, std::string name = "Texture");
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // From PNG bytes (any channel count, expanded to RGBA); null with one error line naming
    // `nameForErrors` when the bytes are not a readable image.
    static std::shared_ptr<Texture2D> FromPng(const std::vector<std::uint8_t>& bytes, const std::string& nameForErrors);
    // A 1 x 1 opaque white texture, shared.
    static const std::shared_ptr<Texture2D>& White();

    int width() const { return textureWidth; }
    int height() const { return textureHeight; }
    const std::string& name() const { return textureName; }
    void SetName(std::string name) { textureName = std::move(name); }

    TextureWrapMode wrapMode() const { return wrap; }
    void SetWrapMode(TextureWrapMode mode) { wrap = mode; }
    FilterMode filterMode() const { return filter; }
    void SetFilterMode(FilterMode mode) { filter = mode; }

    // Coordinates outside the texture clamp or repeat by the wrap mode.
    void SetPixel(int x, int y, const Color& color);
    Color GetPixel(int x, int y) const;
    // Row by row from the bottom; false (and nothing written) when the count is not width * height.
    bool SetPixels(const std::vector<Color>& colors);
    std::vector<Color> GetPixels() const;
    // Raw RGBA8 rows, bottom row first; same length rule as SetPixels.
    bool SetPixelData(const std::uint8_t* rgba, size_t byteCount);
    const std::vector<std::uint8_t>& pixelData() const {
        PaintNow();
        return pixels;
    }

    // Pictures made in code that may never be shown: `painter` paints the texture (and
    // applies it) the first time its pixels are read or written, such as by the renderer's
    // first upload, and not before. Until then the texture has its size and is clear.
    void PaintOnFirstUse(std::function<void(Texture2D&)> painter);
    // A picture made in code, clamped at its edges: `colorAt` gives each pixel from its centre
    // (x across, y up, in pixels from the bottom left corner), painted on first use as above.
    static std::shared_ptr<Texture2D> PaintedPicture(int width, int height, std::string name,
                                                     std::function<Color(float x, float y)> colorAt);
    bool painted() const { return !pendingPainter; }

    void Apply() { ++changeCount; }
    std::uint64_t generation() const { return changeCount; }
    std::uint64_t id() const { return textureId; }

private:
    size_t Offset(int x, int y) const;
    // Runs a pending painter (pixels are the texture's content, painted or not).
    void PaintNow() const {
        if (pendingPainter) RunPainter();
    }
    void RunPainter() const;

    int textureWidth;
    int textureHeight;
    std::string textureName;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    FilterMode filter = FilterMode::Bilinear;
    std::vector<std::uint8_t> pixels;
    std::uint64_t textureId;
    std::uint64_t changeCount = 1;
    mutable std::function<void(Texture2D&)> pendingPainter;
};

}  // namespace engine
