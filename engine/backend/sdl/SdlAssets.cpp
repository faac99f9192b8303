// The file-access seam over SDL_RWops: the same calls read from the package on Android.
#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/AssetRoot.h"
#include "engine/core/Assets.h"
#include "engine/core/RegularFile.h"

namespace engine {

namespace {

std::string& RootStorage() {
    static std::string root = AssetRoot::Find(Assets::ExecutableDir()).value_or("");
    return root;
}

// An Android package has no folder to start from: there the root is empty and the path is
// the package entry's own ("Resources/LevelDatabase.json").
std::string FullPath(const std::string& relativePath) {
    return RootStorage().empty() ? relativePath : RootStorage() + "/" + relativePath;
}

// A stream over the asset, or null with `error` set. On the desktop the file is opened and
// checked by RegularFile first, so a FIFO or a device in the assets folder never blocks the
// read; inside an Android package (a relative root) SDL reads the package's own entries.
SDL_RWops* OpenAsset(const std::string& full, std::string& error) {
#ifdef __ANDROID__
    if (!full.empty() && full[0] != '/') {
        SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
        if (!rw) error = RegularFile::NOT_FOUND;
        return rw;
    }
#endif
    const int fd = RegularFile::OpenForReading(full, error);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        error = "cannot be opened";
        return nullptr;
    }
    return SDL_RWFromFP(file, SDL_TRUE);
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
    const std::string full = FullPath(relativePath);
#ifdef __ANDROID__
    if (!full.empty() && full[0] != '/') {
        SDL_RWops* rw = SDL_RWFromFile(full.c_str(), "rb");
        if (rw) SDL_RWclose(rw);
        return rw != nullptr;
    }
#endif
    // Looked at, not opened: opening a FIFO would wait for a writer.
    struct stat info {};
    return stat(full.c_str(), &info) == 0;
}

FileRead Assets::Read(const std::string& relativePath) {
    if (relativePath.find("..") != std::string::npos) return FileRead::Refused("outside the assets folder");
    std::string error;
    SDL_RWops* rw = OpenAsset(FullPath(relativePath), error);
    if (!rw) return FileRead::Refused(error, error == RegularFile::NOT_FOUND);
    FileRead read =
        RegularFile::ReadAll([rw](std::uint8_t* into, std::size_t size) { return SDL_RWread(rw, into, 1, size); },
                             SDL_RWsize(rw), RegularFile::AssetKind(relativePath));
    SDL_RWclose(rw);
    return read;
}

}  // namespace engine
