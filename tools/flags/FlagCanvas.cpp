/*
 * Turns a function from points to colours into an RGBA image and writes it as a PNG. Paint fills
 * the pixel buffer and SavePng only encodes it, so Paint must come first; until then the pixels
 * are transparent black.
 */
#include "FlagCanvas.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace flags {

// Bits above the low 24 are ignored; 0xFF8000 gives 1, about 0.502 and 0.
Rgb Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f};
}

FlagCanvas::FlagCanvas(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w * h * 4), 0) {}

void FlagCanvas::Paint(const std::function<Rgb(Point)>& flag) {
    constexpr int SAMPLES = 4;
    const double unit = 1.0 / height;  // flag units per pixel
    for (int py = 0; py < height; ++py) {
        for (int px = 0; px < width; ++px) {
            float r = 0, g = 0, b = 0;
            for (int sy = 0; sy < SAMPLES; ++sy) {
                for (int sx = 0; sx < SAMPLES; ++sx) {
                    // Height cancels out, so x spans 0 to 1.5 at any pixel width. Samples sit at
                    // the centres of their cells: 0.125, 0.375, 0.625 and 0.875 of a pixel.
                    const Point p{(px + (sx + 0.5) / SAMPLES) * unit * (WIDTH_UNITS * height / width),
                                  (py + (sy + 0.5) / SAMPLES) * unit};
                    const Rgb c = flag(p);
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            constexpr float N = SAMPLES * SAMPLES;
            std::uint8_t* out = &rgba[static_cast<size_t>((py * width + px) * 4)];
            const bool frame = px == 0 || py == 0 || px == width - 1 || py == height - 1;
            // Darkens the averaged colour, so the frame keeps the flag's hues.
            const float shade = frame ? 0.7f : 1.0f;
            out[0] = static_cast<std::uint8_t>(std::lround(std::clamp(r / N * shade, 0.0f, 1.0f) * 255.0f));
            out[1] = static_cast<std::uint8_t>(std::lround(std::clamp(g / N * shade, 0.0f, 1.0f) * 255.0f));
            out[2] = static_cast<std::uint8_t>(std::lround(std::clamp(b / N * shade, 0.0f, 1.0f) * 255.0f));
            out[3] = 255;
        }
    }
}

bool FlagCanvas::SavePng(const std::string& path) const {
    // Rows are tightly packed, so the stride is four bytes per pixel times the width.
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace flags
