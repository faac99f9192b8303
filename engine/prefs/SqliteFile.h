#pragma once

#include <optional>
#include <string>

struct sqlite3;

namespace engine {

// What the game's SQLite stores (preferences, analytics outbox) share about their files:
// which failures mean the file itself is damaged, how a failure is named in a log line, and
// how a damaged file is set aside.
class SqliteFile {
public:
    // True only when SQLite says the file is corrupt, not a database, or not laid out as ours.
    // Everything else (I/O errors, a full disk, a read-only file or folder, no permission,
    // busy) leaves a file that may be perfectly good: it is kept.
    static bool IsDamage(int resultCode);
    // The reason a failure on the file at `path`, worded for a log line: "the disk is full",
    // "the file size limit is reached", "the file system is read-only", "no permission", or
    // SQLite's own message.
    static std::string Reason(sqlite3* db, int resultCode, const std::string& path);
    // Hard links "<sidecar>.kept" to each sidecar of the file, made before SQLite first opens
    // it: a connection that fails on a damaged file deletes the WAL as it closes, and the WAL
    // may hold the newest data. MoveAside takes a kept link where its sidecar is gone;
    // DropKept removes the links once the file opened (or was set aside).
    static void KeepSidecars(const std::string& path);
    static void DropKept(const std::string& path);
    // Renames the file and its sidecars (-wal, -shm, -journal) to "<file>.damaged-<unix time>"
    // (plus "-2", "-3" ... when that name is taken), never overwriting and never deleting.
    // The new name, or nothing with `error` set when a rename failed.
    static std::optional<std::string> MoveAside(const std::string& path, std::string& error);
    // The text with every byte outside printable ASCII shown as \xNN: SQLite's messages can
    // quote bytes of a damaged file.
    static std::string OneLine(const std::string& text);
    // An SQLite URI naming `path` with one query parameter ("immutable=1").
    static std::string Uri(const std::string& path, const std::string& query);
};

}  // namespace engine
