#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "fuzz/FuzzLog.h"

namespace {

namespace fs = std::filesystem;
fs::path dataDir;

}  // namespace

// Most of a run is SQLite (not instrumented) allocating and freeing its caches; short malloc
// stacks, a small quarantine and no fill of fresh blocks keep that from doubling the run time.
extern "C" const char* __asan_default_options() {
    return "malloc_context_size=2:quarantine_size_mb=1:max_malloc_fill_size=0";
}

// Each input is the prefs.db the game finds at start. The data folder lives in /dev/shm
// where there is one, so the store's fsyncs cost nothing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::WatchLog();
    const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dataDir = base / ("ringfall-fuzz-prefs-" + std::to_string(::getpid()));
    fs::create_directories(dataDir);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::PlayerPrefs;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(dataDir, ec)) fs::remove(e.path(), ec);
    std::ofstream(dataDir / "prefs.db", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                static_cast<long>(size));
    // Whatever the file held, the store opens (moving a damaged file aside) and keeps working.
    engine::LogCapture log(false);  // the console stays off
    if (!PlayerPrefs::Open(dataDir.string())) std::abort();
    const bool setAside = log.Count(engine::LogLevel::Error) > 0;
    for (const PlayerPrefs::Entry& e : PlayerPrefs::AllEntries()) {
        if (!PlayerPrefs::HasKey(e.key)) std::abort();
        if (e.kind == PlayerPrefs::Kind::String && PlayerPrefs::GetString(e.key) != e.stringValue) std::abort();
    }
    if (setAside) {
        // A fresh store in its place; the unit tests cover writing to it.
        PlayerPrefs::Close();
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
