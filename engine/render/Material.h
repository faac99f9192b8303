#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Shared surface settings: a colour ("_Color"), a texture it modulates, and whether the
// surface is lit and whether it blends. Renderers share one Material; a change here shows on
// all of them, which is why per-renderer colours go through the renderer's overrides instead.
class Material {
public:
    static constexpr std::string_view COLOR_PROPERTY = "_Color";

    explicit Material(std::string name = "Material", Color color = Color::White());
    // A copy is a new material with the same settings (a renderer's own instance).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return materialName; }
    void SetName(std::string name) { materialName = std::move(name); }

    Color color() const { return mainColor; }
    void SetColor(const Color& color) { mainColor = color; }
    // Named colours; "_Color" is the main colour.
    void SetColor(std::string_view property, const Color& color);
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const;

    const std::shared_ptr<Texture2D>& mainTexture() const { return texture; }
    void SetMainTexture(std::shared_ptr<Texture2D> value) { texture = std::move(value); }

    // Unlit surfaces show their colour as it is, without the light.
    bool unlit() const { return isUnlit; }
    void SetUnlit(bool value) { isUnlit = value; }
    // Transparent surfaces blend by alpha and are drawn after the opaque ones, back to front.
    bool transparent() const { return isTransparent; }
    void SetTransparent(bool value) { isTransparent = value; }
    // Strength of the highlight from the light, 0 for none.
    float specular() const { return specularStrength; }
    void SetSpecular(float value) { specularStrength = value; }

    std::uint64_t id() const { return materialId; }

private:
    std::string materialName;
    Color mainColor;
    std::vector<std::pair<std::string, Color>> extraColors;
    std::shared_ptr<Texture2D> texture;
    bool isUnlit = false;
    bool isTransparent = false;
    float specularStrength = 0.25f;
    std::uint64_t materialId;
};

}  // namespace engine
