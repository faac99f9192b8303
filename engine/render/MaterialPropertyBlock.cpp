/*
 * Holds colour and float overrides in two lists searched by name from the front. Setters overwrite
 * a matching entry in place and append otherwise, so a name occurs at most once per list, though
 * the same name may be in both.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) {
    for (auto& entry : colors)
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    colors.emplace_back(std::string(name), value);
}

Color MaterialPropertyBlock::GetColor(std::string_view name) const {
    const Color* found = FindColor(name);
    return found ? *found : Color::Clear();
}

// The pointer aims into the vector, so adding a new colour name or calling Clear can leave it
// dangling.
const Color* MaterialPropertyBlock::FindColor(std::string_view name) const {
    for (const auto& entry : colors)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    for (auto& entry : floats)
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    floats.emplace_back(std::string(name), value);
}

float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    for (const auto& entry : floats)
        if (entry.first == name) return entry.second;
    // Zero may also be a stored value, so HasFloat is the test for presence.
    return 0.0f;
}

bool MaterialPropertyBlock::HasFloat(std::string_view name) const {
    for (const auto& entry : floats)
        if (entry.first == name) return true;
    return false;
}

void MaterialPropertyBlock::Clear() {
    colors.clear();
    floats.clear();
}

}  // namespace engine
