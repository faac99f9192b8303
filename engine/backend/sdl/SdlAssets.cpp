// The file-access seam over SDL_RWops: the same calls read from the package on Android.
#include <SDL.h>

#include "engine/core/AssetRoot.h"
#include "engine/core/Assets.h"

namespace engine {

namespace {
std::string& RootStorage() {
    static std::string root = AssetRoot::Find(Assets::ExecutableDir()).value_or("");
    return root;
}
}  // namespace

void Assets::SetRoot(std::string root) { RootStorage() = std::move(root); }
const std::string& Assets::Root() { return RootStorage(); }

std::string Assets::ExecutableDir() {
    char* base = SDL_GetBasePath();
    std::string dir = base ? base : "";
    SDL_free(base);
    return dir;
}

bool Assets::Exists(const std::string& relativePath) {
    if (relativePath.find("..") != std::string::npos) return false;
    SDL_RWops* rw = SDL_RWFromFile((RootStorage() + "/" + relativePath).c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::optional<std::vector<std::uint8_t>> Assets::ReadBytes(const std::string& relativePath) {
    if (relativePath.find("..") != std::string::npos) return std::nullopt;
    const std::string full = RootStorage() + "/" + relativePath;
    SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
    if (!rw) return std::nullopt;
    std::vector<std::uint8_t> data;
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
        data.resize(static_cast<size_t>(size));
        size_t got = 0;
        while (got < data.size()) {
            const size_t n = SDL_RWread(rw, data.data() + got, 1, data.size() - got);
            if (n == 0) break;
            got += n;
        }
        data.resize(got);
    }
    SDL_RWclose(rw);
    return data;
}

std::optional<std::string> Assets::ReadText(const std::string& relativePath) {
    auto bytes = ReadBytes(relativePath);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

}  // namespace engine
