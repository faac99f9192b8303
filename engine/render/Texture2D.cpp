/*
 * Holds the pixel storage behind textures: creation, PNG decoding, wrapped single-pixel access,
 * bulk copies and painting on first use. The buffer stays at width * height * 4 bytes from
 * construction on, and the bulk writers check their input against that. Single-pixel access and
 * GetPixels run a pending painter first, while a bulk write discards it because it replaces the
 * whole picture.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include <stb/stb_image.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Atomic, so textures built on different threads still get distinct ids; the first is 1.
std::atomic<std::uint64_t> nextTextureId{1};

// Clamps, then rounds to the nearest step: 0.5 becomes 127.5 and is stored as 128.
std::uint8_t ToByte(float v) {
    const float c = std::clamp(v, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

int WrapCoordinate(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    // The remainder keeps the sign of v, so with size 4, -1 gives -1 and is lifted to 3. The size
    // must not be zero; SetPixel and GetPixel return early for empty textures.
    const int m = v % size;
    return m < 0 ? m + size : m;
}

// Stricter than the constructor, which accepts a side of 0.
bool ImageSizeAllowed(int w, int h, const std::string& name) {
    if (w > 0 && h > 0 && w <= Texture2D::MAX_SIZE && h <= Texture2D::MAX_SIZE) return true;
    Log::Error("Texture2D: image " + name + " is " + std::to_string(w) + " x " + std::to_string(h) + ", outside 1.." +
               std::to_string(Texture2D::MAX_SIZE) + "; not drawn");
    return false;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name)
    : textureWidth(width), textureHeight(height), textureName(std::move(name)), textureId(nextTextureId++) {
    if (width < 0 || height < 0 || width > MAX_SIZE || height > MAX_SIZE) {
        Log::Error("Texture2D '" + textureName + "': size " + std::to_string(width) + " x " + std::to_string(height) +
                   " is outside 0.." + std::to_string(MAX_SIZE) + "; made empty");
        // Both sides drop to 0 together, before the buffer is sized from them, so a refused size
        // gives a valid texture with no pixels.
        textureWidth = textureHeight = 0;
    }
    pixels.assign(static_cast<size_t>(textureWidth) * textureHeight * 4, 0);
}

std::shared_ptr<Texture2D> Texture2D::FromPng(const std::vector<std::uint8_t>& bytes,
                                              const std::string& nameForErrors) {
    int w = 0, h = 0, channels = 0;
    // The header says how large the image is: refuse a huge one before decoding a byte of it.
    if (!bytes.empty() && stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) &&
        !ImageSizeAllowed(w, h, nameForErrors))
        return nullptr;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used further. A header that could not be read also ends up here, so the failure
    // is logged once, below.
    stbi_uc* decoded = bytes.empty()
                           ? nullptr
                           : stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!decoded) {
        Log::Error("Texture2D: cannot read image " + nameForErrors + ": " +
                   (bytes.empty() ? std::string("empty file") : std::string(stbi_failure_reason())));
        return nullptr;
    }
    // Checks the size the decoder itself returned. From here on the decoded buffer must be freed
    // on each way out.
    if (!ImageSizeAllowed(w, h, nameForErrors)) {
        stbi_image_free(decoded);
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, nameForErrors);
    // PNG rows run top down; ours run bottom up.
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, decoded row 0 lands in row 2 and row 2 in row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(texture->pixels.data() + static_cast<size_t>(h - 1 - y) * row,
                    decoded + static_cast<size_t>(y) * row, row);
    stbi_image_free(decoded);
    return texture;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    // Built on the first call and then kept. All callers get the same writable texture, so a
    // change made through one shows up for the rest.
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1, "White");
        t->SetPixel(0, 0, Color::White());
        return t;
    }();
    return white;
}

// Byte index of a pixel's red channel. In a texture 4 wide that repeats, (5, 1) wraps to (1, 1)
// and gives (1 * 4 + 1) * 4 = 20.
size_t Texture2D::Offset(int x, int y) const {
    const int wx = WrapCoordinate(x, textureWidth, wrap);
    const int wy = WrapCoordinate(y, textureHeight, wrap);
    return (static_cast<size_t>(wy) * textureWidth + wx) * 4;
}

void Texture2D::PaintOnFirstUse(std::function<void(Texture2D&)> painter) { pendingPainter = std::move(painter); }

std::shared_ptr<Texture2D> Texture2D::PaintedPicture(int width, int height, std::string name,
                                                     std::function<Color(float x, float y)> colorAt) {
    auto texture = std::make_shared<Texture2D>(width, height, std::move(name));
    texture->SetWrapMode(TextureWrapMode::Clamp);
    // The painter owns colorAt because it runs after this function has returned. Its Apply raises
    // generation() during the first pixel access, so a generation read before that access is
    // already out of date after it.
    texture->PaintOnFirstUse([colorAt = std::move(colorAt)](Texture2D& t) {
        for (int y = 0; y < t.height(); ++y)
            for (int x = 0; x < t.width(); ++x)
                t.SetPixel(x, y, colorAt(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
        t.Apply();
    });
    return texture;
}

void Texture2D::RunPainter() const {
    // Taken out first: the painter's own pixel writes must not run it again.
    const std::function<void(Texture2D&)> painter = std::move(pendingPainter);
    // A moved-from std::function may still hold something, so it is cleared explicitly; painted()
    // and PaintNow both rely on it being empty.
    pendingPainter = nullptr;
    // The pixels are the texture's content, painted late: logically they were always there.
    painter(const_cast<Texture2D&>(*this));
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    // Painting comes first, or the painter would later cover this pixel.
    PaintNow();
    if (textureWidth == 0 || textureHeight == 0) return;
    std::uint8_t* p = pixels.data() + Offset(x, y);
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    PaintNow();
    if (textureWidth == 0 || textureHeight == 0) return Color::Clear();
    const std::uint8_t* p = pixels.data() + Offset(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Texture2D::SetPixels(const std::vector<Color>& colors) {
    if (colors.size() != static_cast<size_t>(textureWidth) * textureHeight) {
        Log::Error("Texture2D '" + textureName + "': SetPixels got " + std::to_string(colors.size()) + " colours for " +
                   std::to_string(textureWidth) + " x " + std::to_string(textureHeight));
        return false;
    }
    // Dropped only after the count check, so a refused call leaves the painter still to run.
    pendingPainter = nullptr;  // painted over whole
    for (size_t i = 0; i < colors.size(); ++i) {
        pixels[i * 4 + 0] = ToByte(colors[i].r);
        pixels[i * 4 + 1] = ToByte(colors[i].g);
        pixels[i * 4 + 2] = ToByte(colors[i].b);
        pixels[i * 4 + 3] = ToByte(colors[i].a);
    }
    return true;
}

// Values come back in steps of 1/255: 0.5 written returns as 128 / 255, about 0.502.
std::vector<Color> Texture2D::GetPixels() const {
    PaintNow();
    std::vector<Color> out(static_cast<size_t>(textureWidth) * textureHeight);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {pixels[i * 4] / 255.0f, pixels[i * 4 + 1] / 255.0f, pixels[i * 4 + 2] / 255.0f,
                  pixels[i * 4 + 3] / 255.0f};
    return out;
}

bool Texture2D::SetPixelData(const std::uint8_t* rgba, size_t byteCount) {
    // The count is in bytes, four per pixel: a 2 x 2 texture takes exactly 16.
    if (!rgba || byteCount != pixels.size()) {
        Log::Error("Texture2D '" + textureName + "': SetPixelData got " + std::to_string(byteCount) + " bytes for " +
                   std::to_string(textureWidth) + " x " + std::to_string(textureHeight));
        return false;
    }
    pendingPainter = nullptr;  // painted over whole
    std::memcpy(pixels.data(), rgba, byteCount);
    return true;
}

}  // namespace engine
