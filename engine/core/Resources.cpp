#include "engine/core/Resources.h"

#include "engine/core/Assets.h"

namespace engine {

std::optional<std::string> Resources::LoadText(const std::string& path) {
    for (const char* ext : {".txt", ".json", ".bytes", ""}) {
        if (auto text = Assets::ReadText("Resources/" + path + ext)) return text;
    }
    return std::nullopt;
}

}  // namespace engine
