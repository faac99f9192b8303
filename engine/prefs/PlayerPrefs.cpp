#include "engine/prefs/PlayerPrefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/SaveHealth.h"
#include "engine/prefs/SqliteFile.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Alternative index equals the stored kind number (Kind::Int = 0, Float = 1, String = 2).
using Value = std::variant<int, float, std::string>;

// The file keeps one row per key. The value column has no declared type, so SQLite keeps
// exactly what was bound: an INTEGER, an 8-byte REAL (NULL for a NaN float) or TEXT.
constexpr const char* SCHEMA_SQL =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";

// Journal choice: WAL with synchronous=FULL. A commit appends its pages to prefs.db-wal and
// fsyncs that file once; the main file changes only at checkpoints, which copy whole committed
// transactions. A kill at any moment leaves at worst a torn tail frame in the WAL, which
// the frame checksums reject at the next open, so the last committed Save is what is read.
// If the file system cannot do WAL (no shared memory), SQLite keeps the rollback journal,
// which with synchronous=FULL gives the same guarantee at the cost of more fsyncs per Save.
constexpr const char* SETUP_SQL = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";

struct Store {
    std::map<std::string, Value, std::less<>> values;
    // Keys written or deleted since the last Save; their current state is in `values`.
    std::set<std::string, std::less<>> dirtyKeys;
    bool pendingDeleteAll = false;

    std::string path;
    sqlite3* db = nullptr;
    // The connection reads but cannot write (a read-only file or folder): every Save tries
    // to open the file for writing again.
    bool readOnly = false;
    // No connection though the folder is known: the file could not be made (Save tries
    // again), or it exists but could not be read (never written: that would replace progress
    // the game has not seen).
    bool unreadable = false;
    SaveHealth health{"PlayerPrefs"};
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* selectAll = nullptr;
};

Store& TheStore() {
    static Store store;
    return store;
}

void CloseDatabase(Store& s) {
    if (!s.db) return;
    for (sqlite3_stmt** stmt : {&s.begin, &s.commit, &s.rollback, &s.upsert, &s.remove, &s.removeAll, &s.selectAll}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    // The last connection to close checkpoints the WAL into the main file and removes it.
    sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Why an open failed, and whether the file itself is to blame (then it is moved aside).
struct OpenFailure {
    bool damaged = false;
    std::string reason;
};

// How a connection is made. Shared is the normal way. The others are fallbacks for a file
// that is fine but cannot be used normally: Exclusive keeps the WAL index in memory instead
// of the -shm file (which cannot grow on a full disk or past a file size limit); ReadOnly and
// Immutable read a file whose file or folder may not be written (Immutable reads the main
// file alone, for a folder where not even the WAL's sidecars can be made).
enum class Access { Shared, Exclusive, ReadOnly, Immutable };

bool Writable(Access access) { return access == Access::Shared || access == Access::Exclusive; }

OpenFailure Failure(Store& s, int rc, bool fileExisted) {
    OpenFailure failure;
    failure.damaged = fileExisted && SqliteFile::IsDamage(rc);
    failure.reason = SqliteFile::Reason(s.db, rc, s.path);
    return failure;
}

bool LoadRow(Store& s, sqlite3_stmt* row) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    const int kind = sqlite3_column_int(row, 1);
    const int type = sqlite3_column_type(row, 2);
    switch (kind) {
        case static_cast<int>(PlayerPrefs::Kind::Int): {
            if (type != SQLITE_INTEGER) return false;
            const sqlite3_int64 v = sqlite3_column_int64(row, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
            s.values.insert_or_assign(std::move(key), Value(std::in_place_index<0>, static_cast<int>(v)));
            return true;
        }
        case static_cast<int>(PlayerPrefs::Kind::Float): {
            float v;
            if (type == SQLITE_NULL) {
                v = std::numeric_limits<float>::quiet_NaN();
            } else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER) {
                v = static_cast<float>(sqlite3_column_double(row, 2));
            } else {
                return false;
            }
            s.values.insert_or_assign(std::move(key), Value(std::in_place_index<1>, v));
            return true;
        }
        case static_cast<int>(PlayerPrefs::Kind::String): {
            if (type != SQLITE_TEXT) return false;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
            std::string v(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            s.values.insert_or_assign(std::move(key), Value(std::in_place_index<2>, std::move(v)));
            return true;
        }
        default: return false;
    }
}

// Opens s.path and, when `load`, loads every row into memory (otherwise memory is kept as it
// is: a reconnection after saves failed); on failure the database is closed again.
std::optional<OpenFailure> TryOpen(Store& s, Access access, bool load) {
    std::error_code ec;
    const bool fileExisted = fs::exists(s.path, ec);
    if (!Writable(access) && !fileExisted) return OpenFailure{false, "no file to read"};
    int rc = SQLITE_OK;
    if (access == Access::Immutable) {
        rc = sqlite3_open_v2(SqliteFile::Uri(s.path, "immutable=1").c_str(), &s.db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    } else {
        const int flags = Writable(access) ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        rc = sqlite3_open_v2(s.path.c_str(), &s.db, flags, nullptr);
    }
    auto fail = [&](int code) {
        std::optional<OpenFailure> failure = Failure(s, code, fileExisted);
        if (load) s.values.clear();
        CloseDatabase(s);  // sqlite3_open_v2 hands out a handle even when it fails
        return failure;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(s.db, 1);
    // The data folder is locked while the game runs; a tool may still read for a moment.
    sqlite3_busy_timeout(s.db, 2000);
    if (access == Access::Exclusive &&
        (rc = sqlite3_exec(s.db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr)) != SQLITE_OK) {
        return fail(rc);
    }

    // A damaged page shows up here rather than at some later Save. The full check, not the
    // quick one: rows out of key order or a NULL kind pass quick_check, and later writes into
    // such a tree fail or spread the damage. The store is a few pages, so it costs nothing.
    // Before the journal setup, which writes to a rollback-journal file (it becomes a WAL
    // file): a damaged file is set aside as it was found. A file that was not there yet has
    // nothing to check.
    if (fileExisted) {
        sqlite3_stmt* check = nullptr;
        if ((rc = sqlite3_prepare_v2(s.db, "PRAGMA integrity_check(1)", -1, &check, nullptr)) != SQLITE_OK) {
            return fail(rc);
        }
        rc = sqlite3_step(check);
        std::string verdict;
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            verdict = text ? text : "";
        }
        sqlite3_finalize(check);
        if (rc != SQLITE_ROW) return fail(rc);
        if (verdict != "ok") {
            std::optional<OpenFailure> failure = fail(SQLITE_CORRUPT);
            failure->reason = "integrity check failed: " + SqliteFile::OneLine(verdict);
            return failure;
        }
    }
    // A file we may not write opens read-only: it is kept, and read through a read-only
    // connection. A header from a newer file format opens read-only too though the file is
    // writable; every Save would then fail and the player's progress be lost, so that one
    // counts as damaged.
    if (Writable(access) && sqlite3_db_readonly(s.db, "main") == 1) {
        const bool mayWrite = ::access(s.path.c_str(), W_OK) == 0;
        const int error = errno;
        std::optional<OpenFailure> failure = fail(SQLITE_READONLY);
        failure->damaged = mayWrite;
        failure->reason = mayWrite ? "the file opens read-only"
                                   : (error == EROFS ? "the file system is read-only" : "the file is read-only");
        return failure;
    }

    if (Writable(access)) {
        if ((rc = sqlite3_exec(s.db, SETUP_SQL, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
        if ((rc = sqlite3_exec(s.db, SCHEMA_SQL, nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);
    }

    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    const Prepared prepared[] = {
        {&s.begin, "BEGIN IMMEDIATE"},
        {&s.commit, "COMMIT"},
        {&s.rollback, "ROLLBACK"},
        {&s.upsert, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&s.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&s.removeAll, "DELETE FROM prefs"},
        {&s.selectAll, "SELECT key, kind, value FROM prefs"},
    };
    for (const Prepared& p : prepared) {
        if ((rc = sqlite3_prepare_v2(s.db, p.sql, -1, p.stmt, nullptr)) != SQLITE_OK) return fail(rc);
    }

    if (!load) return std::nullopt;
    int skipped = 0;
    while ((rc = sqlite3_step(s.selectAll)) == SQLITE_ROW) {
        if (!LoadRow(s, s.selectAll)) ++skipped;
    }
    sqlite3_reset(s.selectAll);
    if (rc != SQLITE_DONE) return fail(rc);
    if (skipped > 0) {
        Log::Warning("PlayerPrefs: skipped " + std::to_string(skipped) + " unreadable entries in " + s.path);
    }
    return std::nullopt;
}

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    // Static: the key outlives the step that reads it.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

int WriteKey(Store& s, const std::string& key) {
    const auto it = s.values.find(key);
    sqlite3_stmt* stmt = it == s.values.end() ? s.remove : s.upsert;
    BindKey(stmt, key);
    if (it != s.values.end()) {
        const Value& value = it->second;
        sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            if (std::isnan(*f)) {
                sqlite3_bind_null(stmt, 3);  // SQLite would turn a NaN into NULL anyway
            } else {
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
            }
        } else {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        }
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc;
}

template <typename T>
const T* FindAs(const std::string& key) {
    const Store& s = TheStore();
    const auto it = s.values.find(key);
    return it == s.values.end() ? nullptr : std::get_if<T>(&it->second);
}

void Write(const std::string& key, Value value) {
    Store& s = TheStore();
    s.values.insert_or_assign(key, std::move(value));
    if (s.db) s.dirtyKeys.insert(key);
}

}  // namespace

namespace {

constexpr const char* PLAY_ON = "playing on with the values in memory, trying again at the next save";

// The file is fine but cannot be opened the normal way: read it through a fallback
// connection, so the player's progress stays in play; or, when nothing can read it, play on
// from memory without ever writing over it.
bool OpenKept(Store& s, const OpenFailure& failure) {
    if (!TryOpen(s, Access::Exclusive, true)) {
        Log::Info("PlayerPrefs: " + s.path + " is open without its shared-memory file (" + failure.reason + ")");
        return true;
    }
    for (const Access access : {Access::ReadOnly, Access::Immutable}) {
        if (!TryOpen(s, access, true)) {
            s.readOnly = true;
            s.health.Failed("progress", s.path, failure.reason, PLAY_ON);
            return true;
        }
    }
    std::error_code ec;
    if (fs::exists(s.path, ec)) {
        s.unreadable = true;
        s.health.Failed("progress", s.path, failure.reason + ", and the file cannot be read",
                        "playing on from defaults in memory; the file is left as it is");
    } else {
        s.health.Failed("progress", s.path, failure.reason, PLAY_ON);
    }
    return false;
}

// Before a Save with no writable connection: opens the file for writing again without
// reading it (memory holds everything it had plus this run's writes), and has the Save write
// the whole of memory.
bool Reconnect(Store& s) {
    if (s.path.empty() || s.unreadable) return false;
    CloseDatabase(s);
    s.readOnly = false;
    // Reading goes on from memory, so no read-only connection is kept when this fails.
    if (TryOpen(s, Access::Shared, false) && TryOpen(s, Access::Exclusive, false)) return false;
    s.pendingDeleteAll = true;
    s.dirtyKeys.clear();
    for (const auto& entry : s.values) s.dirtyKeys.insert(entry.first);
    return true;
}

}  // namespace

bool PlayerPrefs::Open(const std::string& dataDir) {
    Store& s = TheStore();
    Close();
    if (dataDir.empty()) {
        Log::Error("PlayerPrefs: no data folder given; keeping preferences in memory only");
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        Log::Error("PlayerPrefs: cannot create data folder " + dataDir + " (" + ec.message() +
                   "); keeping preferences in memory only");
        return false;
    }
    s.path = (fs::path(dataDir) / "prefs.db").string();

    // Something else than a file in its place (a folder, a FIFO) is not a store of ours.
    const fs::file_status status = fs::status(s.path, ec);
    SqliteFile::KeepSidecars(s.path);
    std::optional<OpenFailure> failure = fs::exists(status) && !fs::is_regular_file(status)
                                             ? OpenFailure{true, "not a regular file"}
                                             : TryOpen(s, Access::Shared, true);
    if (!failure || !failure->damaged) SqliteFile::DropKept(s.path);
    if (!failure) return true;
    if (failure->damaged) {
        std::string moveError;
        const std::optional<std::string> aside = SqliteFile::MoveAside(s.path, moveError);
        if (!aside) {
            Log::Error("PlayerPrefs: damaged preferences file " + s.path + " (" + failure->reason +
                       ") could not be moved aside (" + moveError + "); keeping preferences in memory only");
            s.path.clear();
            return false;
        }
        Log::Error("PlayerPrefs: damaged preferences file " + s.path + " (" + failure->reason + "), moved aside to " +
                   *aside + "; starting from defaults");
        failure = TryOpen(s, Access::Shared, true);
        if (!failure) return true;
    }
    return OpenKept(s, *failure);
}

void PlayerPrefs::Close() {
    Store& s = TheStore();
    Save();
    CloseDatabase(s);
    s.values.clear();
    s.dirtyKeys.clear();
    s.pendingDeleteAll = false;
    s.path.clear();
    s.readOnly = false;
    s.unreadable = false;
    s.health.Reset();
}

bool PlayerPrefs::IsOpen() { return TheStore().db != nullptr; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    const int* v = FindAs<int>(key);
    return v ? *v : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    const float* v = FindAs<float>(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = FindAs<std::string>(key);
    return v ? *v : defaultValue;
}

std::optional<std::string> PlayerPrefs::FindString(const std::string& key) {
    const std::string* v = FindAs<std::string>(key);
    return v ? std::optional<std::string>(*v) : std::nullopt;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Write(key, Value(std::in_place_index<0>, value)); }

void PlayerPrefs::SetFloat(const std::string& key, float value) { Write(key, Value(std::in_place_index<1>, value)); }

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Write(key, Value(std::in_place_index<2>, value));
}

bool PlayerPrefs::HasKey(const std::string& key) { return TheStore().values.contains(key); }

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    if (s.values.erase(key) > 0 && s.db) s.dirtyKeys.insert(key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = TheStore();
    s.values.clear();
    s.dirtyKeys.clear();
    if (s.db) s.pendingDeleteAll = true;
}

bool PlayerPrefs::Save() {
    Store& s = TheStore();
    if (!s.db || s.readOnly) {
        if (!Reconnect(s)) return false;
    }
    if (s.dirtyKeys.empty() && !s.pendingDeleteAll) {
        s.health.Succeeded(s.path);
        return true;
    }

    int rc = sqlite3_step(s.begin);
    sqlite3_reset(s.begin);
    if (rc == SQLITE_DONE && s.pendingDeleteAll) {
        rc = sqlite3_step(s.removeAll);
        sqlite3_reset(s.removeAll);
    }
    for (auto it = s.dirtyKeys.begin(); rc == SQLITE_DONE && it != s.dirtyKeys.end(); ++it) {
        rc = WriteKey(s, *it);
    }
    if (rc == SQLITE_DONE) {
        rc = sqlite3_step(s.commit);
        sqlite3_reset(s.commit);
    }
    if (rc != SQLITE_DONE) {
        s.health.Failed("progress", s.path, SqliteFile::Reason(s.db, rc, s.path), PLAY_ON);
        if (!sqlite3_get_autocommit(s.db)) {
            sqlite3_step(s.rollback);
            sqlite3_reset(s.rollback);
        }
        return false;
    }
    s.dirtyKeys.clear();
    s.pendingDeleteAll = false;
    s.health.Succeeded(s.path);
    return true;
}

std::vector<PlayerPrefs::Entry> PlayerPrefs::AllEntries() {
    const Store& s = TheStore();
    std::vector<Entry> entries;
    entries.reserve(s.values.size());
    for (const auto& [key, value] : s.values) {
        Entry e{key, static_cast<Kind>(value.index()), 0, 0.0f, {}};
        if (const int* i = std::get_if<int>(&value)) e.intValue = *i;
        if (const float* f = std::get_if<float>(&value)) e.floatValue = *f;
        if (const std::string* t = std::get_if<std::string>(&value)) e.stringValue = *t;
        entries.push_back(std::move(e));
    }
    return entries;
}

bool PlayerPrefs::CheckIntegrity() {
    Store& s = TheStore();
    if (!s.db) return false;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(s.db, "PRAGMA integrity_check", -1, &check, nullptr) != SQLITE_OK) return false;
    bool ok = false;
    if (sqlite3_step(check) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        ok = text && std::string(text) == "ok";
    }
    sqlite3_finalize(check);
    return ok;
}

std::string PlayerPrefs::FilePath() { return TheStore().db ? TheStore().path : std::string(); }

}  // namespace engine
