#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// The player's saved state: a flat map from text keys to one integer, float or text each.
// One store per process, main thread only. Reads and writes go to memory at once; Save
// makes every write so far durable in one transaction of the database in the data folder.
// Without Open the store lives in memory only (unit tests, or a data folder that failed).
class PlayerPrefs {
public:
    enum class Kind { Int, Float, String };
    struct Entry {
        std::string key;
        Kind kind;
        int intValue;
        float floatValue;
        std::string stringValue;
    };

    // Opens or creates dataDir + "/prefs.db" and loads it into memory, replacing whatever the
    // memory held. Only a damaged file (SQLite finds it corrupt or not a database, or the
    // integrity check fails) is moved aside, and the store starts empty. A file that is fine
    // but cannot be written (a full disk, a file size limit, a read-only file or folder, no
    // permission) is kept and read as it can be: the game plays on with those values in
    // memory after one warning saying progress "cannot be saved", and every Save tries again.
    // False when nothing could be read nor made; the store then keeps working in memory.
    static bool Open(const std::string& dataDir);
    // Saves pending writes, closes the file and empties the memory.
    static void Close();
    static bool IsOpen();

    // A key stored with another kind reads as the default, as if absent (HasKey is still true).
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static std::optional<std::string> FindString(const std::string& key);

    // A write replaces the key's value and its kind.
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // True when every write so far is on disk. False when memory only, or on a write error
    // (the first of a run of them logged as one warning; the writes stay pending for the next
    // Save, and the first Save that lands again says so once).
    static bool Save();

    // Every entry, sorted by key (byte order).
    static std::vector<Entry> AllEntries();
    // Runs the database's full integrity check; false when closed or not "ok".
    static bool CheckIntegrity();
    // The database file, empty when memory only.
    static std::string FilePath();
};

}  // namespace engine
