/*
 * Stores named colours for a material and gives each instance its own id. The main colour lives
 * outside extraColors, so the by-name methods test for COLOR_PROPERTY before scanning the list.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextMaterialId{1};
}

Material::Material(std::string name, Color color)
    : materialName(std::move(name)), mainColor(color), materialId(nextMaterialId++) {}

// The copy takes a fresh id but shares the texture object through its pointer. A field added to
// the class must be listed here too, or copies lose it.
Material::Material(const Material& other)
    : materialName(other.materialName),
      mainColor(other.mainColor),
      extraColors(other.extraColors),
      texture(other.texture),
      isUnlit(other.isUnlit),
      isTransparent(other.isTransparent),
      specularStrength(other.specularStrength),
      materialId(nextMaterialId++) {}

void Material::SetColor(std::string_view property, const Color& color) {
    if (property == COLOR_PROPERTY) {
        mainColor = color;
        return;
    }
    for (auto& [name, value] : extraColors)
        if (name == property) {
            value = color;
            return;
        }
    extraColors.emplace_back(std::string(property), color);
}

Color Material::GetColor(std::string_view property) const {
    if (property == COLOR_PROPERTY) return mainColor;
    for (const auto& [name, value] : extraColors)
        if (name == property) return value;
    // Clear can also be a stored value; HasColor tells the two apart.
    return Color::Clear();
}

bool Material::HasColor(std::string_view property) const {
    if (property == COLOR_PROPERTY) return true;
    for (const auto& entry : extraColors)
        if (entry.first == property) return true;
    return false;
}

}  // namespace engine
