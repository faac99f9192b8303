/*
 * Paints a vertical blend of two colours into a small texture and shows it through a UI image, a
 * vertex-coloured mesh, or both. Awake must create the texture before SetColor can paint it. The
 * mesh takes its colours from SampleAt, which reads the painted texture back, so both outputs
 * follow the same pixels.
 */
#include "game/gameplay/GradientBackground.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "engine/core/Log.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace game {

using namespace engine;

// Without initOnCreate the texture stays unpainted, and the image does not receive it, until
// SetColor is called.
void GradientBackground::Awake() {
    backgroundTexture = std::make_shared<Texture2D>(TEXTURE_WIDTH, TEXTURE_HEIGHT, "Gradient Background");
    backgroundTexture->SetWrapMode(TextureWrapMode::Clamp);
    backgroundTexture->SetFilterMode(FilterMode::Bilinear);
    if (initOnCreate) SetColor(startColor, endColor);
}

void GradientBackground::SetColor(const Color& first, const Color& last) {
    if (!backgroundTexture) {
        Log::Warning("GradientBackground: SetColor before the texture exists on " + gameObject()->name());
        return;
    }
    // Dividing by the last row, 8, makes both ends exact: row 0 blends at 0, row 2 at 0.25 and row
    // 8 at 1.
    const int lastRow = TEXTURE_HEIGHT - 1;
    for (int k = 0; k <= lastRow; ++k)
        backgroundTexture->SetPixel(0, k,
                                    Color::Lerp(first, last, static_cast<float>(k) / static_cast<float>(lastRow)));
    backgroundTexture->Apply();
    if (RawImage* image = backgroundImage.Get()) image->SetTexture(backgroundTexture);
    // This must follow the painting, since SampleAt reads the new pixels. One colour is made per
    // UV, in vertex order.
    if (backgroundMesh) {
        std::vector<Color> colors;
        colors.reserve(backgroundMesh->uv().size());
        for (const glm::vec2& uv : backgroundMesh->uv()) colors.push_back(SampleAt(uv.y));
        backgroundMesh->SetColors(std::move(colors));
    }
    if (!backgroundImage && !backgroundMesh)
        Log::Warning("GradientBackground: nothing to show the gradient on " + gameObject()->name());
}

Color GradientBackground::SampleAt(float v) const {
    if (!backgroundTexture) return Color::White();
    // Texel row k is centred at (k + 0.5) / height; beyond the outer centres the edge row holds.
    const float row = std::clamp(v * TEXTURE_HEIGHT - 0.5f, 0.0f, static_cast<float>(TEXTURE_HEIGHT - 1));
    // At v = 0.1, row is 0.9 - 0.5 = 0.4, giving 60% of row 0 and 40% of row 1. At v = 1 it clamps
    // to 8, where the row above is held at 8 too.
    const int below = static_cast<int>(std::floor(row));
    const int above = std::min(below + 1, TEXTURE_HEIGHT - 1);
    return Color::Lerp(backgroundTexture->GetPixel(0, below), backgroundTexture->GetPixel(0, above),
                       row - static_cast<float>(below));
}

std::shared_ptr<Mesh> GradientBackground::MakeMesh(float width, float height) {
    // Nine texel centres plus both edges give 11 heights: 0, 0.056, 0.167 and so on to 0.944 and
    // 1. That makes 22 vertices and 20 triangles, with the outer strips in one flat colour.
    std::vector<float> rows{0.0f};
    for (int k = 0; k < TEXTURE_HEIGHT; ++k) rows.push_back((static_cast<float>(k) + 0.5f) / TEXTURE_HEIGHT);
    rows.push_back(1.0f);
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    const float halfWidth = width * 0.5f;
    for (const float v : rows) {
        const float y = (v - 0.5f) * height;
        positions.insert(positions.end(), {{-halfWidth, y, 0.0f}, {halfWidth, y, 0.0f}});
        uvs.insert(uvs.end(), {{0.0f, v}, {1.0f, v}});
    }
    normals.assign(positions.size(), glm::vec3(0.0f, 0.0f, -1.0f));
    // Each height adds a left and a right vertex, so strip r starts at index 2r and its top pair
    // is two further on. The last height starts no strip.
    for (std::uint32_t r = 0; r + 1 < rows.size(); ++r) {
        // Bottom left, top left, top right, bottom right: outward (towards -Z) counter-clockwise.
        const std::uint32_t bl = 2 * r, br = bl + 1, tl = bl + 2, tr = bl + 3;
        triangles.insert(triangles.end(), {bl, tl, tr, bl, tr, br});
    }
    auto mesh = std::make_shared<Mesh>("Gradient Background");
    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    // White is a placeholder of matching length until SetColor supplies the gradient.
    mesh->SetColors(std::vector<Color>(rows.size() * 2, Color::White()));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace game
