#include <dirent.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzLog.h"

namespace {

namespace fs = std::filesystem;
std::string dataDir;
std::string dbPath;

// What a run may leave besides prefs.db: SQLite's sidecars (a clean Close removes them, a failed
// checkpoint may not) and, after a damaged input, the set-aside copy. Removed by name, so that no
// input's WAL is replayed into the next one and the set-aside name stays free; the folder is only
// listed when a file was set aside.
constexpr const char* SIDECAR_SUFFIXES[] = {"-wal", "-shm", "-journal"};
constexpr const char SET_ASIDE_PREFIX[] = "prefs.db.damaged-";

void RemoveSetAsideFiles() {
    DIR* dir = ::opendir(dataDir.c_str());
    if (!dir) std::abort();
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, SET_ASIDE_PREFIX, sizeof(SET_ASIDE_PREFIX) - 1) == 0) {
            ::unlinkat(::dirfd(dir), e->d_name, 0);
        }
    }
    ::closedir(dir);
}

void WriteStore(const std::uint8_t* data, std::size_t size) {
    for (const char* suffix : SIDECAR_SUFFIXES) ::unlink((dbPath + suffix).c_str());
    const int fd = ::open(dbPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) std::abort();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0) std::abort();
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    ::close(fd);
}

}  // namespace

// Most of a run is SQLite (not instrumented) allocating and freeing its caches; short malloc
// stacks, a small quarantine and no fill of fresh blocks keep that from doubling the run time.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2:quarantine_size_mb=1:max_malloc_fill_size=0";
}

// Each input is the prefs.db the game finds at start. The data folder lives in /dev/shm
// where there is one, so the store's fsyncs cost nothing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // SQLite takes a lock around each of its allocations (about 800 an input) for its memory
    // statistics, and its connection mutexes around every call; the fuzzer reads no statistics
    // and has one thread, and the sanitizer intercepts every lock.
    sqlite3_config(SQLITE_CONFIG_SINGLETHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    fuzzsupport::WatchLog();
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path dir = base / ("ringfall-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    dataDir = dir.string();
    dbPath = (dir / "prefs.db").string();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::PlayerPrefs;
    WriteStore(data, size);
    // Whatever the file held, the store opens (moving a damaged file aside) and keeps working.
    engine::LogCapture log(false);  // the console stays off
    if (!PlayerPrefs::Open(dataDir)) std::abort();
    const bool setAside = log.Count(engine::LogLevel::Error) > 0;
    for (const PlayerPrefs::Entry& e : PlayerPrefs::AllEntries()) {
        if (!PlayerPrefs::HasKey(e.key)) std::abort();
        if (e.kind == PlayerPrefs::Kind::String && PlayerPrefs::GetString(e.key) != e.stringValue) std::abort();
    }
    if (setAside) {
        // A fresh store in its place; the unit tests cover writing to it.
        PlayerPrefs::Close();
        RemoveSetAsideFiles();
        return 0;
    }
    // The file was accepted: it must take writes and stay sound (the unit tests and the kill
    // harness check that saved values come back; here that would halve the executions).
    PlayerPrefs::SetInt("lastLevel", 4);
    PlayerPrefs::SetString("selectedLocaleCode", "fr");
    if (!PlayerPrefs::Save() || !PlayerPrefs::CheckIntegrity()) std::abort();
    PlayerPrefs::Close();
    return 0;
}
