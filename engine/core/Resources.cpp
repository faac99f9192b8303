/*
 * Tries the name with each ending in order and returns the first file that reads; one that is
 * present but refused is logged and the search continues.
 */
#include "engine/core/Resources.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

std::optional<std::string> Resources::LoadText(const std::string& path) {
    for (const char* ext : {".txt", ".json", ".bytes", ""}) {
        const std::string file = "Resources/" + path + ext;
        const FileRead read = Assets::Read(file);
        if (read) return read.Text();
        if (!read.Missing()) Log::Error("Resources: " + file + ": " + read.Error() + "; taken as absent");
    }
    return std::nullopt;
}

}  // namespace engine
