/*
 * Answers questions about the running game from build-time values and from two process-wide
 * settings, the data path and the URL opener. Both sit in function-local statics, so they are
 * built on first use and not at program start. The device identifier depends on the data path: it
 * is read from a file there, or made and stored there.
 */
#include "engine/core/Application.h"

#include <unistd.h>

#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/RegularFile.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

std::string& DataPath() {
    static std::string path = Application::DefaultDataPath();
    return path;
}

std::function<bool(const std::string&)>& UrlOpener() {
    static std::function<bool(const std::string&)> opener;
    return opener;
}

bool IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    // The loop below reads bytes as unsigned; as signed values, UTF-8 bytes from 0x80 up would be
    // negative and count as control characters.
    if (!startsWith("https://") && !startsWith("http://")) return false;
    // Control characters and spaces never belong in an address handed to the browser.
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

std::string NewDeviceIdentifier() {
    std::random_device device;
    static const char* HEX = "0123456789abcdef";
    std::string id;
    // Each draw gives one hex digit, so 32 of them make a 128-bit identifier.
    for (int i = 0; i < 32; ++i) id.push_back(HEX[device() % 16]);
    return id;
}

}  // namespace

std::string Application::version() { return RINGFALL_VERSION; }

const std::string& Application::persistentDataPath() { return DataPath(); }

void Application::SetPersistentDataPath(std::string path) { DataPath() = std::move(path); }

void Application::Quit() {
    if (Runtime* runtime = Runtime::Current()) runtime->Quit();
}

bool Application::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Application: refusing to open '" + url + "': only http and https addresses are opened");
        return false;
    }
    // With no opener set the address is only logged, and the call still reports success.
    if (!UrlOpener()) {
        Log::Info("Application: open " + url);
        return true;
    }
    return UrlOpener()(url);
}

void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { UrlOpener() = std::move(opener); }

std::string Application::deviceUniqueIdentifier() {
    static std::string cached;
    static std::string cachedFor;
    // The cache holds for one data path only; after SetPersistentDataPath names another folder,
    // the file there is consulted.
    if (!cached.empty() && cachedFor == DataPath()) return cached;
    namespace fs = std::filesystem;
    const fs::path file = fs::path(DataPath()) / "device-id";
    const FileRead stored = RegularFile::Read(file.string(), FileKind::DeviceId);
    // Only the first line counts. Without a newline, find returns npos and substr takes the whole
    // text.
    std::string id = stored.Text().substr(0, stored.Text().find('\n'));
    const bool valid = id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (!valid && !stored && !stored.Missing()) {
        // Something that is not a plain file sits where the id belongs: not ours to replace.
        Log::Warning("Application: cannot read " + file.string() + ": " + stored.Error() +
                     "; this run uses a new device identifier");
        id = NewDeviceIdentifier();
    } else if (!valid) {
        if (stored)
            Log::Warning("Application: " + file.string() + " does not hold a device identifier; making a new one");
        // Reached when the file is missing or was read but holds no valid id, so here it may be
        // written.
        id = NewDeviceIdentifier();
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        std::string error;
        const int fd = RegularFile::OpenForWriting(file.string(), false, 0644, error);
        const std::string line = id + "\n";
        // A short write counts as failure too, since a truncated id would not pass the length
        // check at the next start.
        const bool kept = fd >= 0 && write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        if (fd >= 0) close(fd);
        if (!kept)
            Log::Warning("Application: could not keep the device identifier in " + file.string() +
                         (error.empty() ? "" : ": " + error) + "; a new one is made at the next start");
    }
    // Cached even when it could not be stored, so the identifier stays the same for the rest of
    // the run.
    cached = id;
    cachedFor = DataPath();
    return id;
}

bool Application::isMobilePlatform() {
#ifdef __ANDROID__
    return true;
#else
    return false;
#endif
}

std::string Application::platform() {
#ifdef __ANDROID__
    return "Android";
#else
    return "LinuxPlayer";
#endif
}

}  // namespace engine
