/*
 * Queues each analytics event in memory and writes the queue to a SQLite table, oldest first, so
 * an event leaves the queue only once its row is stored or the queue overflows. Shared opens the
 * file for the current data folder, and Store tries again to open it when an earlier attempt
 * failed. Reading goes through one query helper that turns rows into records, and uploaded rows
 * are flagged, not deleted. The remembered folder drives both reopening and retrying, so it stays
 * set even when opening fails.
 */
#include "sdk/AnalyticsOutbox.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqliteFile.h"

namespace sdk {

// Owns the connection. SQLite usually hands back a handle even when opening fails, and that one
// must be closed too.
struct AnalyticsOutbox::Database {
    sqlite3* handle = nullptr;
    ~Database() {
        if (handle) sqlite3_close(handle);
    }
};

namespace {

using Json = nlohmann::json;

constexpr const char* HOLDING = "holding new events in memory, trying again at the next event";

// Run on every open, so each statement must be harmless on an existing file. In WAL mode with
// NORMAL syncing, a committed row survives a crash of the process, though a power cut may lose the
// latest commits. AUTOINCREMENT never reuses an id, so id order is insertion order.
constexpr const char* SCHEMA =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time TEXT NOT NULL,"
    " name TEXT NOT NULL,"
    " user_id TEXT NOT NULL,"
    " user_properties TEXT NOT NULL,"
    " parameters TEXT NOT NULL,"
    " uploaded INTEGER NOT NULL DEFAULT 0);";

// Copies the text at once, because SQLite's pointer is valid only until the next step or finalize.
// NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

namespace {
// Kept apart from Shared so that CloseShared can reach the instance without opening the file
// first.
AnalyticsOutbox& SharedInstance() {
    static AnalyticsOutbox outbox;
    return outbox;
}
}  // namespace

AnalyticsOutbox& AnalyticsOutbox::Shared() {
    AnalyticsOutbox& outbox = SharedInstance();
    const std::string& dataDir = engine::Application::persistentDataPath();
    // A folder that failed to open is not retried on every event.
    if (outbox.directory() != dataDir) outbox.Open(dataDir);
    return outbox;
}

void AnalyticsOutbox::CloseShared() { SharedInstance().Close(); }

AnalyticsOutbox::~AnalyticsOutbox() { Close(); }

int AnalyticsOutbox::OpenFile(const std::string& path, std::string& reason) {
    int rc = SQLITE_OK;
    // The second way keeps the WAL index in memory, for a full disk where the -shm file
    // cannot grow; a damaged file fails both ways.
    for (const char* locking : {"", "PRAGMA locking_mode=EXCLUSIVE;"}) {
        // Each attempt gets a new connection; a failed one is closed at the end of its pass, and
        // `database` is set only on success.
        auto opened = std::make_unique<Database>();
        rc = sqlite3_open_v2(path.c_str(), &opened->handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(opened->handle, 1);
            // Waits up to 1000 ms for another connection's lock before reporting the file as busy.
            sqlite3_busy_timeout(opened->handle, 1000);
            rc = sqlite3_exec(opened->handle, (std::string(locking) + SCHEMA).c_str(), nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            database = std::move(opened);
            return rc;
        }
        // The reason is worded while the failed handle is still open, since it is closed at the
        // end of this pass.
        reason = engine::SqliteFile::Reason(opened->handle, rc, path);
        if (engine::SqliteFile::IsDamage(rc)) return rc;
    }
    return rc;
}

bool AnalyticsOutbox::Open(const std::string& dataDir) {
    Close();
    // Set before any attempt, so that after a failure Shared sees the folder as handled and Store
    // knows which file to retry.
    dir = dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const std::string path = dataDir + "/" + FILE_NAME;
    std::string reason;
    // Checked before OpenFile, which creates a missing file and would make the answer always true.
    const bool existed = std::filesystem::exists(path, ec);
    // Must precede OpenFile, because closing SQLite's last connection can delete the WAL. DropKept
    // follows unless the file proved damaged.
    engine::SqliteFile::KeepSidecars(path);
    const int rc = OpenFile(path, reason);
    const bool damaged = existed && !database && engine::SqliteFile::IsDamage(rc);
    if (!damaged) engine::SqliteFile::DropKept(path);
    if (database) return true;
    if (damaged) {
        // Kept for inspection, with its sidecars (events held only in its WAL stay with it),
        // and a fresh outbox started rather than losing every later event.
        std::string moveError;
        const std::optional<std::string> aside = engine::SqliteFile::MoveAside(path, moveError);
        if (!aside) {
            engine::Log::Error("AnalyticsOutbox: damaged outbox " + path + " (" + reason +
                               ") could not be moved aside (" + moveError + "); events are not kept");
            // Makes Store give up before it reaches OpenFile, so the damaged file is left alone
            // until the next Close or Open.
            unusable = true;
            return false;
        }
        engine::Log::Error("AnalyticsOutbox: damaged outbox " + path + " (" + reason + "), moved aside to " + *aside +
                           "; starting a new outbox");
        // The path is free now, so this creates a new file. If that fails too, `reason` holds the
        // new error for the report below.
        OpenFile(path, reason);
        if (database) return true;
    }
    health.Failed("events", path, reason, HOLDING);
    return false;
}

void AnalyticsOutbox::Close() {
    database.reset();
    dir.clear();
    // Held events belong to the folder being closed; keeping them would write them into the next
    // folder's file.
    held.clear();
    unusable = false;
    health.Reset();
}

// Writes one event, first opening the file if an earlier attempt failed. On false the caller must
// keep the event.
bool AnalyticsOutbox::Store(const HeldEvent& event) {
    if (!database) {
        std::string reason;
        if (unusable || dir.empty() || OpenFile(dir + "/" + FILE_NAME, reason) != SQLITE_OK) return false;
    }
    sqlite3_stmt* statement = nullptr;
    const char* sql = "INSERT INTO events(time, name, user_id, user_properties, parameters) VALUES(?, ?, ?, ?, ?)";
    int rc = sqlite3_prepare_v2(database->handle, sql, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        // Parameters count from 1, -1 means the text runs to its terminator, and SQLITE_TRANSIENT
        // makes SQLite take its own copy.
        sqlite3_bind_text(statement, 1, event.time.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, event.name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 3, event.userId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 4, event.userPropertiesJson.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 5, event.parametersJson.c_str(), -1, SQLITE_TRANSIENT);
        // No transaction is open here, so the insert commits by itself and SQLITE_DONE means the
        // row is in.
        rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc == SQLITE_DONE) return true;
    }
    health.Failed("events", dir + "/" + FILE_NAME,
                  engine::SqliteFile::Reason(database->handle, rc, dir + "/" + FILE_NAME), HOLDING);
    return false;
}

bool AnalyticsOutbox::Append(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                             const std::string& userId, const std::map<std::string, std::string>& userProperties) {
    // With no folder set, the event is discarded, not held.
    if (dir.empty()) return false;
    Json properties = Json::object();
    for (const auto& [key, value] : userProperties) properties[key] = value;
    // At 500 held events the oldest makes room, so the queue never exceeds the limit.
    if (held.size() == MAX_HELD_EVENTS) held.erase(held.begin());
    // Time, user id and properties are fixed now, so an event stored much later still describes
    // the moment it happened.
    held.push_back(HeldEvent{NowUtc(), name, userId, properties.dump(), ParametersJson(parameters)});
    // Events held while the file could not take them go first, in their order.
    while (!held.empty() && Store(held.front())) held.erase(held.begin());
    if (!held.empty()) return false;
    health.Succeeded(dir + "/" + FILE_NAME);
    return true;
}

// The SQL must select the seven columns in the order read below and take the limit as its only
// parameter. A closed or unreadable database gives an empty list, the same as no rows.
std::vector<AnalyticsOutbox::Record> AnalyticsOutbox::Query(const char* sql, int limit) const {
    std::vector<Record> out;
    if (!database) return out;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database->handle, sql, -1, &statement, nullptr) != SQLITE_OK) return out;
    sqlite3_bind_int(statement, 1, limit);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        Record r;
        r.id = sqlite3_column_int64(statement, 0);
        r.time = ColumnText(statement, 1);
        r.name = ColumnText(statement, 2);
        r.userId = ColumnText(statement, 3);
        r.userPropertiesJson = ColumnText(statement, 4);
        r.parametersJson = ColumnText(statement, 5);
        r.uploaded = sqlite3_column_int(statement, 6) != 0;
        out.push_back(std::move(r));
    }
    sqlite3_finalize(statement);
    return out;
}

std::vector<AnalyticsOutbox::Record> AnalyticsOutbox::All() const {
    // SQLite treats a negative LIMIT as no limit.
    return Query(
        "SELECT id, time, name, user_id, user_properties, parameters, uploaded FROM events "
        "ORDER BY id LIMIT ?",
        -1);
}

std::vector<AnalyticsOutbox::Record> AnalyticsOutbox::Pending(int limit) const {
    // With ids 4, 5 and 6, where 4 is uploaded, a limit of 1 returns 5.
    return Query(
        "SELECT id, time, name, user_id, user_properties, parameters, uploaded FROM events "
        "WHERE uploaded = 0 ORDER BY id LIMIT ?",
        limit);
}

void AnalyticsOutbox::MarkUploaded(const std::vector<long long>& ids) {
    if (!database || ids.empty()) return;
    // One transaction covers the whole batch, so 100 ids cost one commit and not 100.
    sqlite3_exec(database->handle, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database->handle, "UPDATE events SET uploaded = 1 WHERE id = ?", -1, &statement, nullptr) ==
        SQLITE_OK) {
        for (long long id : ids) {
            sqlite3_bind_int64(statement, 1, id);
            sqlite3_step(statement);
            // A stepped statement must be reset before it can take the next id.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_exec(database->handle, "COMMIT", nullptr, nullptr, nullptr);
}

std::string AnalyticsOutbox::ParametersJson(const std::vector<AnalyticsParameter>& parameters) {
    // Starts as an array so that an event without parameters is stored as [] and not null.
    Json list = Json::array();
    for (const AnalyticsParameter& p : parameters) {
        Json item;
        item["name"] = p.name;
        // The type is written beside the value so a reader need not infer it from the number: an
        // integer 3 gives type "int" and value 3.
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            item["type"] = "string";
            item["value"] = *text;
        } else if (const auto* number = std::get_if<std::int64_t>(&p.value)) {
            item["type"] = "int";
            item["value"] = *number;
        } else {
            item["type"] = "double";
            item["value"] = std::get<double>(p.value);
        }
        list.push_back(std::move(item));
    }
    return list.dump();
}

std::string AnalyticsOutbox::ToJsonLine(const Record& record) {
    Json line;
    line["id"] = record.id;
    line["time"] = record.time;
    line["name"] = record.name;
    line["user_id"] = record.userId;
    // A row edited by hand could hold anything; it is printed as null rather than breaking the line.
    auto parsed = [](const std::string& text) {
        // With exceptions turned off, bad text yields a discarded value, which the next line turns
        // into null.
        Json value = Json::parse(text, nullptr, false);
        return value.is_discarded() ? Json() : value;
    };
    line["user_properties"] = parsed(record.userPropertiesJson);
    line["parameters"] = parsed(record.parametersJson);
    line["uploaded"] = record.uploaded;
    // Dumping without an indent escapes line breaks inside strings, which keeps the record on one
    // line.
    return line.dump();
}

std::string AnalyticsOutbox::NowUtc() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Taken from the same reading as the seconds so the two belong together: 61250 ms leaves 250,
    // printed as .250, and 7 is padded to .007.
    const long long millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    // Fills the caller's own struct, where gmtime would use a shared static one.
    gmtime_r(&seconds, &utc);
    char text[64];
    // tm counts years from 1900 and months from 0. The fixed widths make the texts sort in time
    // order.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return text;
}

}  // namespace sdk
