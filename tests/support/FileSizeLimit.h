#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace testsupport {

// A file size limit on this process (as `ulimit -f` sets) standing in for a full disk:
// SQLite's shared-memory file cannot reach its 32 KB and a WAL stops growing, as on a disk
// with 16 KB free. SIGXFSZ is ignored meanwhile, as the game ignores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previousHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        Lift();
        signal(SIGXFSZ, previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    void Lift() { setrlimit(RLIMIT_FSIZE, &saved); }

private:
    rlimit saved{};
    sighandler_t previousHandler = SIG_DFL;
};

}  // namespace testsupport
