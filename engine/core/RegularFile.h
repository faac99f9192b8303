#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/FileRead.h"

namespace engine {

// The kinds of file the game reads, each with a size its largest honest file fits well under.
enum class FileKind {
    Data,          // JSON and text assets: levels, locales, string tables, project settings
    Image,         // PNG assets
    Sound,         // WAV and Ogg Vorbis assets
    Font,          // font assets
    OtherAsset,    // an asset of any other kind
    Settings,      // service-settings.json in the data folder, or the file given to --services
    DeviceId,      // the device identifier in the data folder
    CrashReport,   // the report a crash left in the data folder
    Script,        // the timeline given to --script
    SystemStatus,  // a status file of the system's own, such as /proc/self/statm
};

// Where every file the game reads or writes is opened. A file the game did not make can hurt
// it at the open: a FIFO blocks an open or a read forever, a device never ends, a directory has
// no size. So files are opened without blocking, checked to be regular files (links are
// followed: an asset folder made of links is normal) before a byte is read, and read no
// further than the limit of their kind. Errors come back as text for the caller's one line,
// which names the file and what the game does instead.
class RegularFile {
public:
    // A descriptor open for reading, or -1 with `error` set.
    static int OpenForReading(const std::string& path, std::string& error);
    // A descriptor open for writing (created with `mode` when absent; emptied unless `append`),
    // or -1 with `error` set. A FIFO with no reader is refused rather than waited for.
    static int OpenForWriting(const std::string& path, bool append, unsigned mode, std::string& error);

    // The whole of a file on the local file system (the data folder, the command line's files).
    static FileRead Read(const std::string& path, FileKind kind);
    // Reads through `readSome` (bytes read into the buffer, 0 at the end) up to the limit of
    // `kind`; `knownSize` (-1 when unknown) refuses a file already too large before reading.
    static FileRead ReadAll(const std::function<std::size_t(std::uint8_t*, std::size_t)>& readSome,
                            std::int64_t knownSize, FileKind kind);

    static std::uint64_t MaxBytes(FileKind kind);
    static constexpr const char* NOT_FOUND = "not found";
    // The kind of an asset, from its name's ending.
    static FileKind AssetKind(std::string_view path);
};

}  // namespace engine
