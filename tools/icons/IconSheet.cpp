/*
 * Turns a screenshot held in memory as RGBA into square icons with rounded, smoothed corners. Load
 * has to succeed before Draw, which reads the pixels and dimensions it stored. Draw leaves the
 * sheet unchanged, so one loaded screenshot can serve many sizes. SavePng is static and encodes
 * whatever buffer it is handed, which must hold size * size * 4 bytes.
 */
#include "IconSheet.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// The stb reader and writer are built into the engine (engine/render/StbImage.cpp), without stdio.
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace icons {

namespace {

// Corner radius of the rounded square, as a fraction of its side (the desktop's app-icon look).
constexpr double CORNER = 0.2;
constexpr int EDGE_SAMPLES = 4;

// Whether a point of the unit square (0..1 both ways) lies inside the rounded square.
bool InsideRounded(double x, double y) {
    // Clamping gives the nearest point of the inner square, and the distance to it decides. Along
    // a straight edge one difference is 0, so only the corners are cut: (0.05, 0.05) gives 0.045,
    // above 0.04, and is outside.
    const double cx = std::clamp(x, CORNER, 1.0 - CORNER);
    const double cy = std::clamp(y, CORNER, 1.0 - CORNER);
    const double dx = x - cx, dy = y - cy;
    return dx * dx + dy * dy <= CORNER * CORNER;
}

}  // namespace

bool IconSheet::Load(const std::string& pngPath) {
    std::ifstream in(pngPath, std::ios::binary);
    const std::vector<unsigned char> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width_, &height_, &channels, 4);
    if (!pixels) return false;
    // Four channels were asked for, so a pixel takes 4 bytes whatever the file holds. The copy
    // lets stb's own buffer be freed at once.
    rgba.assign(pixels, pixels + static_cast<size_t>(width_) * height_ * 4);
    stbi_image_free(pixels);
    return true;
}

std::vector<std::uint8_t> IconSheet::Draw(const Cut& cut, int size) const {
    std::vector<std::uint8_t> out(static_cast<size_t>(size) * size * 4, 0);
    // The side is measured against the width in both directions, which keeps the cut square. For
    // 1080 x 1920 and a cut of 0.5, 0.425, 0.6 the side is 648, left 216 and top 492.
    const double side = cut.side * width_;
    const double left = cut.centreX * width_ - side / 2.0;
    const double top = cut.centreY * height_ - side / 2.0;
    const double step = side / size;  // screenshot pixels per icon pixel
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < EDGE_SAMPLES; ++sy)
                for (int sx = 0; sx < EDGE_SAMPLES; ++sx)
                    inside +=
                        InsideRounded((x + (sx + 0.5) / EDGE_SAMPLES) / size, (y + (sy + 0.5) / EDGE_SAMPLES) / size);
            // The buffer starts as zeros, so a skipped pixel stays fully transparent.
            if (inside == 0) continue;
            // The mean of the screenshot pixels this icon pixel covers.
            const int x0 = std::clamp(static_cast<int>(std::floor(left + x * step)), 0, width_ - 1);
            const int y0 = std::clamp(static_cast<int>(std::floor(top + y * step)), 0, height_ - 1);
            // The end is exclusive and at least one past the start, so count is never 0, even when
            // an icon pixel is smaller than a screenshot pixel.
            const int x1 = std::clamp(static_cast<int>(std::ceil(left + (x + 1) * step)), x0 + 1, width_);
            const int y1 = std::clamp(static_cast<int>(std::ceil(top + (y + 1) * step)), y0 + 1, height_);
            double sum[3] = {0, 0, 0};
            for (int py = y0; py < y1; ++py)
                for (int px = x0; px < x1; ++px)
                    for (int c = 0; c < 3; ++c) sum[c] += rgba[(static_cast<size_t>(py) * width_ + px) * 4 + c];
            const double count = static_cast<double>(x1 - x0) * (y1 - y0);
            std::uint8_t* o = &out[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>(std::lround(sum[c] / count));
            // Coverage goes into alpha alone and the colour is not scaled by it: 8 of 16 samples
            // inside give 128.
            o[3] = static_cast<std::uint8_t>(std::lround(255.0 * inside / (EDGE_SAMPLES * EDGE_SAMPLES)));
        }
    }
    return out;
}

bool IconSheet::SavePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto write = [](void* stream, void* data, int bytes) {
        static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(data), bytes);
    };
    // Flushing before the check brings out write errors that buffering would otherwise hide until
    // the stream closes.
    return stbi_write_png_to_func(write, &out, size, size, 4, rgba.data(), size * 4) != 0 && out.flush().good();
}

}  // namespace icons
