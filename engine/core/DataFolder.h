#pragma once

#include <string>

namespace engine {

// The data folder of the running game, claimed for as long as this object lives:
// - private to the user: the folder is 0700 and the files in it 0600 (what is there already
//   is tightened, and the process's umask makes everything created later so);
// - locked, by an advisory lock (flock) on "ringfall.lock" in it, so that a second game on the
//   same folder stops instead of overwriting the first one's progress. The lock goes with the
//   process, so a killed game leaves nothing to clean up.
class DataFolder {
public:
    enum class Claim { Ok, Busy, Failed };
    static constexpr const char* LOCK_FILE = "ringfall.lock";

    DataFolder() = default;
    ~DataFolder();
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    // Creates the folder when missing, tightens it and takes the lock. Busy: another running
    // game holds the lock. Failed: the folder cannot be made. `message` says why in one line.
    // A folder where the lock file can be neither made nor opened (read-only) is used
    // unlocked: nothing there can be overwritten by anyone.
    Claim Acquire(const std::string& path, std::string& message);

private:
    int lockFd = -1;
};

}  // namespace engine
