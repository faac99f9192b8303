#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// Property values a renderer draws with instead of its shared material's: colours and floats
// by name. A holder is meant to be kept and reused; once a name has been set, setting it again
// or copying the holder into a renderer allocates nothing.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& value);
    // The colour set under `name`, or clear (0, 0, 0, 0) when none is.
    Color GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const { return FindColor(name) != nullptr; }
    const Color* FindColor(std::string_view name) const;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;

    void Clear();
    bool isEmpty() const { return colors.empty() && floats.empty(); }

private:
    std::vector<std::pair<std::string, Color>> colors;
    std::vector<std::pair<std::string, float>> floats;
};

}  // namespace engine
