#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {

struct KindLimit {
    FileKind kind;
    std::uint64_t maxBytes;
    const char* label;
};

constexpr std::uint64_t KIB = 1024;
constexpr std::uint64_t MIB = 1024 * KIB;

// The largest of each today: a level database of 116 KiB, a flag of 3 KiB, music of 919 KiB,
// a settings file of 1 KiB, a device id of 33 bytes, a crash report of 8 KiB.
constexpr KindLimit LIMITS[] = {
    {FileKind::Data, 4 * MIB, "a data file"},
    {FileKind::Image, 8 * MIB, "an image"},
    {FileKind::Sound, 32 * MIB, "a sound"},
    {FileKind::Font, 32 * MIB, "a font"},
    {FileKind::OtherAsset, 4 * MIB, "an asset"},
    {FileKind::Settings, 256 * KIB, "a settings file"},
    {FileKind::DeviceId, 4 * KIB, "a device identifier"},
    {FileKind::CrashReport, 256 * KIB, "a crash report"},
    {FileKind::Script, 4 * MIB, "a script"},
    {FileKind::SystemStatus, 64 * KIB, "a system status file"},
};

const KindLimit& LimitOf(FileKind kind) {
    for (const KindLimit& limit : LIMITS)
        if (limit.kind == kind) return limit;
    return LIMITS[0];
}

std::string SizeText(std::uint64_t bytes) {
    if (bytes >= MIB && bytes % MIB == 0) return std::to_string(bytes / MIB) + " MiB";
    if (bytes >= KIB && bytes % KIB == 0) return std::to_string(bytes / KIB) + " KiB";
    return std::to_string(bytes) + " bytes";
}

std::string TooLarge(FileKind kind) {
    const KindLimit& limit = LimitOf(kind);
    return std::string("larger than the ") + SizeText(limit.maxBytes) + " allowed for " + limit.label;
}

const char* TypeName(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

// Opens without blocking (a FIFO would wait for a writer or a reader), then looks at what
// was opened before anything is read from it.
int OpenChecked(const std::string& path, int flags, unsigned mode, std::string& error) {
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, static_cast<mode_t>(mode));
    if (fd < 0) {
        const int openError = errno;
        // A FIFO opened for writing with no reader answers ENXIO; a socket, ENXIO or EOPNOTSUPP.
        struct stat info {};
        if (openError == ENOENT)
            error = RegularFile::NOT_FOUND;
        else if ((openError == ENXIO || openError == EOPNOTSUPP) && stat(path.c_str(), &info) == 0)
            error = std::string(TypeName(info.st_mode)) + ", not a regular file";
        else
            error = std::strerror(openError);
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = std::string(TypeName(info.st_mode)) + ", not a regular file";
        close(fd);
        return -1;
    }
    // Reads and writes of a regular file never wait anyway; clear the flag so none is surprised.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

int RegularFile::OpenForReading(const std::string& path, std::string& error) {
    return OpenChecked(path, O_RDONLY, 0, error);
}

int RegularFile::OpenForWriting(const std::string& path, bool append, unsigned mode, std::string& error) {
    // Emptied only once it is known to be a regular file: O_TRUNC on a device is not ours to do.
    const int fd = OpenChecked(path, O_WRONLY | O_CREAT | (append ? O_APPEND : 0), mode, error);
    if (fd >= 0 && !append && ftruncate(fd, 0) != 0) {
        error = std::strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

FileRead RegularFile::Read(const std::string& path, FileKind kind) {
    std::string error;
    const int fd = OpenForReading(path, error);
    if (fd < 0) return FileRead::Refused(error, error == NOT_FOUND);
    struct stat info {};
    fstat(fd, &info);
    FileRead read = ReadAll(
        [fd](std::uint8_t* into, std::size_t size) -> std::size_t {
            for (;;) {
                const ssize_t n = ::read(fd, into, size);
                if (n < 0 && errno == EINTR) continue;
                return n > 0 ? static_cast<std::size_t>(n) : 0;
            }
        },
        info.st_size, kind);
    close(fd);
    return read;
}

FileRead RegularFile::ReadAll(const std::function<std::size_t(std::uint8_t*, std::size_t)>& readSome,
                              std::int64_t knownSize, FileKind kind) {
    const std::uint64_t limit = MaxBytes(kind);
    if (knownSize > 0 && static_cast<std::uint64_t>(knownSize) > limit) return FileRead::Refused(TooLarge(kind));
    // The size seen at the open is only a hint: a file may grow while it is read, and files of
    // /proc say 0. Read to the end, but never past the limit.
    std::vector<std::uint8_t> bytes(knownSize > 0 ? static_cast<std::size_t>(knownSize) + 1 : 4096);
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > limit) return FileRead::Refused(TooLarge(kind));
            bytes.resize(std::min<std::uint64_t>(bytes.size() * 2, limit + 1));
        }
        const std::size_t n = readSome(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    if (got > limit) return FileRead::Refused(TooLarge(kind));
    bytes.resize(got);
    return FileRead::Of(std::move(bytes));
}

std::uint64_t RegularFile::MaxBytes(FileKind kind) { return LimitOf(kind).maxBytes; }

FileKind RegularFile::AssetKind(std::string_view path) {
    auto endsWith = [path](std::string_view ending) {
        return path.size() >= ending.size() && path.substr(path.size() - ending.size()) == ending;
    };
    if (endsWith(".png")) return FileKind::Image;
    if (endsWith(".wav") || endsWith(".ogg")) return FileKind::Sound;
    if (endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc")) return FileKind::Font;
    if (endsWith(".json") || endsWith(".txt") || endsWith(".bytes")) return FileKind::Data;
    return FileKind::OtherAsset;
}

}  // namespace engine
