#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/prefs/SaveHealth.h"
#include "sdk/AnalyticsParameter.h"

namespace sdk {

// The local store of analytics events, in analytics.db in the data folder. Every event is
// committed as it is added, so events survive a crash of the game. Main thread only.
class AnalyticsOutbox {
public:
    struct Record {
        long long id = 0;
        std::string time;  // UTC, ISO 8601 with milliseconds and "Z"
        std::string name;
        std::string userId;
        std::string userPropertiesJson;  // object of name -> text
        std::string parametersJson;      // array of {"name", "type", "value"} in the order given
        bool uploaded = false;
    };

    // The outbox of the current data folder, opened on first use and reopened when the
    // folder changes.
    static AnalyticsOutbox& Shared();
    // Closes the shared outbox (tests, shutdown).
    static void CloseShared();

    AnalyticsOutbox() = default;
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    // A damaged file is moved aside as "<file>.damaged-<time>" (with its sidecars) with an
    // error line, and a fresh one made. A file that is fine but cannot be written (a full
    // disk, a read-only folder) is kept: one warning, and events wait in memory (the latest
    // MAX_HELD_EVENTS) until an Append can store them.
    bool Open(const std::string& dataDir);
    void Close();
    bool IsOpen() const { return database != nullptr; }
    const std::string& directory() const { return dir; }

    // Adds one event; false when it could not be stored yet (it is held in memory).
    bool Append(const std::string& name, const std::vector<AnalyticsParameter>& parameters, const std::string& userId,
                const std::map<std::string, std::string>& userProperties);
    std::vector<Record> All() const;
    // The oldest events not yet uploaded.
    std::vector<Record> Pending(int limit) const;
    void MarkUploaded(const std::vector<long long>& ids);

    // One event as a JSON object on one line (what `ringfall --analytics` prints).
    static std::string ToJsonLine(const Record& record);
    static std::string ParametersJson(const std::vector<AnalyticsParameter>& parameters);
    static std::string NowUtc();

    static constexpr const char* FILE_NAME = "analytics.db";
    static constexpr size_t MAX_HELD_EVENTS = 500;

private:
    struct Database;
    struct HeldEvent {
        std::string time;
        std::string name;
        std::string userId;
        std::string userPropertiesJson;
        std::string parametersJson;
    };
    // Opens (or creates) the file; SQLite's result, with `reason` worded for a log line.
    int OpenFile(const std::string& path, std::string& reason);
    bool Store(const HeldEvent& event);
    std::vector<Record> Query(const char* sql, int limit) const;

    std::unique_ptr<Database> database;
    std::string dir;
    std::vector<HeldEvent> held;
    bool unusable = false;  // damaged and could not be moved aside: never written
    engine::SaveHealth health{"AnalyticsOutbox"};
};

}  // namespace sdk
