#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

namespace engine {

namespace {

namespace fs = std::filesystem;

constexpr const char* SIDECAR_SUFFIXES[] = {"-wal", "-shm", "-journal"};
constexpr const char* KEPT_SUFFIX = ".kept";
// Less free space than this counts as a full disk: a save needs a few pages of WAL, and the
// shared-memory file 32 KB.
constexpr unsigned long long LOW_SPACE_BYTES = 256 * 1024;

bool Exists(const std::string& name) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(name, ec));
}

}  // namespace

bool SqliteFile::IsDamage(int resultCode) {
    switch (resultCode & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:  // a table of ours with other columns: not a file we wrote
            return true;
        default: return false;
    }
}

std::string SqliteFile::Reason(sqlite3* db, int resultCode, const std::string& path) {
    switch (db ? sqlite3_system_errno(db) : 0) {
        case ENOSPC:
        case EDQUOT: return "the disk is full";
        case EFBIG: return "the file size limit is reached";
        case EROFS: return "the file system is read-only";
        case EACCES:
        case EPERM: return "no permission";
        default: break;
    }
    // SQLite keeps errno only for some failures, and a short write reports no errno at all:
    // an I/O error is named from the state of the disk and the process's file size limit.
    const std::string folder = fs::path(path).parent_path().string();
    struct statvfs disk {};
    const bool diskLow = statvfs(folder.empty() ? "." : folder.c_str(), &disk) == 0 &&
                         static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize < LOW_SPACE_BYTES;
    rlimit fileSize{};
    const bool sizeLimited = getrlimit(RLIMIT_FSIZE, &fileSize) == 0 && fileSize.rlim_cur != RLIM_INFINITY;
    switch (resultCode & 0xff) {
        case SQLITE_IOERR:
            if (diskLow) return "the disk is full";
            if (sizeLimited) return "the file size limit is reached";
            return OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode));
        case SQLITE_FULL: return sizeLimited && !diskLow ? "the file size limit is reached" : "the disk is full";
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
            // The file or its sidecars could not be made or opened for writing.
            if (::access(folder.empty() ? "." : folder.c_str(), W_OK) != 0)
                return errno == EROFS ? "the file system is read-only" : "the folder is read-only";
            if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0) return "the file is read-only";
            return OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode));
        default: return OneLine(db ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode));
    }
}

void SqliteFile::KeepSidecars(const std::string& path) {
    DropKept(path);
    for (const char* suffix : SIDECAR_SUFFIXES) {
        const std::string sidecar = path + suffix;
        if (!Exists(sidecar)) continue;
        std::error_code ec;
        fs::create_hard_link(sidecar, sidecar + KEPT_SUFFIX, ec);
    }
}

void SqliteFile::DropKept(const std::string& path) {
    for (const char* suffix : SIDECAR_SUFFIXES) {
        std::error_code ec;
        fs::remove(path + suffix + KEPT_SUFFIX, ec);
    }
}

std::optional<std::string> SqliteFile::MoveAside(const std::string& path, std::string& error) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = path + ".damaged-" + std::to_string(now);
    std::string target = base;
    auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* suffix : SIDECAR_SUFFIXES) {
            if (Exists(name + suffix)) return true;
        }
        return false;
    };
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    // The sidecars go with their file: a leftover WAL would otherwise be replayed into the
    // fresh file, and events or values held only there would be lost.
    for (const char* suffix : SIDECAR_SUFFIXES) {
        const std::string sidecar = path + suffix;
        const std::string kept = sidecar + KEPT_SUFFIX;
        const std::string source = Exists(sidecar) ? sidecar : kept;
        if (!Exists(source)) continue;
        fs::rename(source, target + suffix, ec);
        if (ec) {
            error = source + ": " + ec.message();
            return std::nullopt;
        }
    }
    DropKept(path);
    return target;
}

std::string SqliteFile::OneLine(const std::string& text) {
    static const char* HEX = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7f) {
            out.push_back(c);
        } else {
            out += "\\x";
            out.push_back(HEX[u >> 4]);
            out.push_back(HEX[u & 0xf]);
        }
    }
    return out;
}

std::string SqliteFile::Uri(const std::string& path, const std::string& query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* HEX = "0123456789abcdef";
            const auto u = static_cast<unsigned char>(c);
            uri += '%';
            uri.push_back(HEX[u >> 4]);
            uri.push_back(HEX[u & 0xf]);
        } else {
            uri.push_back(c);
        }
    }
    return uri + "?" + query;
}

}  // namespace engine
