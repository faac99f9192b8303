// A preloaded probe (LD_PRELOAD) that measures the game and the baseline the same way:
// it times every SDL_GL_SwapWindow and counts calls into SQLite, and writes what it saw
// when the process exits. Nothing in the measured program knows it is there.
//
//   RINGFALL_BENCH_T0_NS    CLOCK_REALTIME nanoseconds taken by the launcher just before exec
//   RINGFALL_PROBE_OUT      file the report is written to (stderr when unset)
//   RINGFALL_PROBE_WARMUP   presented frames left out of the frame rate (default 30)
//   RINGFALL_PROBE_FINISH   when 1, glFinish before each swap: an offscreen (pbuffer) swap
//                           presents nothing, so without it no frame is ever rasterized
//   RINGFALL_PROBE_TIMES    file that gets every presented frame's time since the one before
//                           (milliseconds, one a line), to find a hitch
//   RINGFALL_PROBE_FLUSH_RUNS  when 1, glFlush after every instanced draw: the program as it
//                           was when the renderer flushed between its instanced runs
//
// Besides the frame rate it reports the CPU time of the whole process (every thread, the
// driver's too) per presented frame over the same frames.
#include <dlfcn.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

struct ProbeState {
    long long swaps = 0;
    double firstSwapsSinceStartSec[3] = {-1.0, -1.0, -1.0};
    // The first swap after anything was drawn: a program that presents an empty frame first
    // (nothing loaded yet) shows its first content there.
    double firstDrawnSwapSinceStartSec = -1.0;
    double warmupEndSec = 0.0;
    double lastSwapSec = 0.0;
    double warmupEndCpuSec = 0.0;
    double lastSwapCpuSec = 0.0;
    long long sqliteCalls = 0;
    long long draws = 0;
    long long drawnIndices = 0;
    FILE* times = nullptr;
};

ProbeState state;

double MonotonicSec() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// User and system time of every thread of the process so far.
double ProcessCpuSec() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return sec(usage.ru_utime) + sec(usage.ru_stime);
}

bool EnvOn(const char* name) {
    const char* text = std::getenv(name);
    return text && text[0] == '1';
}

double SecondsSinceLaunch() {
    const char* t0 = std::getenv("RINGFALL_BENCH_T0_NS");
    if (!t0) return -1.0;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const long long nowNs = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
    return static_cast<double>(nowNs - std::strtoll(t0, nullptr, 10)) * 1e-9;
}

long long Warmup() {
    const char* text = std::getenv("RINGFALL_PROBE_WARMUP");
    const long long value = text ? std::strtoll(text, nullptr, 10) : 30;
    return value > 0 ? value : 1;
}

template <typename Fn>
Fn Next(const char* name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

__attribute__((destructor)) void WriteReport() {
    // A launcher the probe was preloaded into as well (env, time) saw nothing: no report.
    if (state.swaps == 0 && state.sqliteCalls == 0) return;
    const char* path = std::getenv("RINGFALL_PROBE_OUT");
    FILE* out = path ? std::fopen(path, "w") : stderr;
    if (!out) return;
    const long long warmup = Warmup();
    const long long counted = state.swaps - warmup;
    const double spanSec = state.lastSwapSec - state.warmupEndSec;
    std::fprintf(out, "swaps=%lld\n", state.swaps);
    for (int i = 0; i < 3; ++i) std::fprintf(out, "swap%d_s=%.4f\n", i + 1, state.firstSwapsSinceStartSec[i]);
    std::fprintf(out, "first_drawn_swap_s=%.4f\n", state.firstDrawnSwapSinceStartSec);
    std::fprintf(out, "fps=%.1f\n", counted > 0 && spanSec > 0.0 ? static_cast<double>(counted) / spanSec : 0.0);
    std::fprintf(
        out, "cpu_ms_per_frame=%.3f\n",
        counted > 0 ? 1000.0 * (state.lastSwapCpuSec - state.warmupEndCpuSec) / static_cast<double>(counted) : 0.0);
    std::fprintf(out, "sqlite_calls=%lld\n", state.sqliteCalls);
    std::fprintf(out, "draws_per_frame=%.1f\n", state.swaps ? static_cast<double>(state.draws) / state.swaps : 0.0);
    std::fprintf(out, "triangles_per_frame=%.0f\n",
                 state.swaps ? static_cast<double>(state.drawnIndices) / 3.0 / state.swaps : 0.0);
    if (out != stderr) std::fclose(out);
    if (state.times) std::fclose(state.times);
}

}  // namespace

extern "C" {

struct SDL_Window;
struct sqlite3;
struct sqlite3_stmt;

void SDL_GL_SwapWindow(SDL_Window* window) {
    static auto real = Next<void (*)(SDL_Window*)>("SDL_GL_SwapWindow");
    static const bool finish = EnvOn("RINGFALL_PROBE_FINISH");
    if (finish) {
        static auto glFinish = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "glFinish"));
        if (glFinish) glFinish();
    }
    if (real) real(window);
    const double now = MonotonicSec();
    static const char* timesPath = std::getenv("RINGFALL_PROBE_TIMES");
    if (timesPath && !state.times) state.times = std::fopen(timesPath, "w");
    if (state.times && state.swaps > 0) std::fprintf(state.times, "%.3f\n", 1000.0 * (now - state.lastSwapSec));
    if (state.swaps < 3) state.firstSwapsSinceStartSec[state.swaps] = SecondsSinceLaunch();
    if (state.draws > 0 && state.firstDrawnSwapSinceStartSec < 0.0) state.firstDrawnSwapSinceStartSec = SecondsSinceLaunch();
    ++state.swaps;
    const double cpu = ProcessCpuSec();
    if (state.swaps == Warmup()) {
        state.warmupEndSec = now;
        state.warmupEndCpuSec = cpu;
    }
    state.lastSwapSec = now;
    state.lastSwapCpuSec = cpu;
}

// Draw calls, to tell a driver-bound frame from a pixel-bound one.
void glDrawElements(unsigned mode, int count, unsigned type, const void* indices) {
    static auto real = Next<void (*)(unsigned, int, unsigned, const void*)>("glDrawElements");
    ++state.draws;
    state.drawnIndices += count;
    real(mode, count, type, indices);
}

// An instanced draw is one call; its triangles are counted for every instance.
void glDrawElementsInstanced(unsigned mode, int count, unsigned type, const void* indices, int instances) {
    static auto real = Next<void (*)(unsigned, int, unsigned, const void*, int)>("glDrawElementsInstanced");
    static const bool flushRuns = EnvOn("RINGFALL_PROBE_FLUSH_RUNS");
    ++state.draws;
    state.drawnIndices += static_cast<long long>(count) * instances;
    real(mode, count, type, indices, instances);
    if (flushRuns) {
        static auto glFlush = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "glFlush"));
        if (glFlush) glFlush();
    }
}

// Every way into the database the game could take per frame: opening, preparing, stepping,
// executing. Counted, then passed on unchanged.
int sqlite3_open_v2(const char* name, sqlite3** db, int flags, const char* vfs) {
    static auto real = Next<int (*)(const char*, sqlite3**, int, const char*)>("sqlite3_open_v2");
    ++state.sqliteCalls;
    return real(name, db, flags, vfs);
}

int sqlite3_open(const char* name, sqlite3** db) {
    static auto real = Next<int (*)(const char*, sqlite3**)>("sqlite3_open");
    ++state.sqliteCalls;
    return real(name, db);
}

int sqlite3_prepare_v2(sqlite3* db, const char* sql, int bytes, sqlite3_stmt** stmt, const char** tail) {
    static auto real = Next<int (*)(sqlite3*, const char*, int, sqlite3_stmt**, const char**)>("sqlite3_prepare_v2");
    ++state.sqliteCalls;
    return real(db, sql, bytes, stmt, tail);
}

int sqlite3_prepare_v3(sqlite3* db, const char* sql, int bytes, unsigned flags, sqlite3_stmt** stmt,
                       const char** tail) {
    static auto real =
        Next<int (*)(sqlite3*, const char*, int, unsigned, sqlite3_stmt**, const char**)>("sqlite3_prepare_v3");
    ++state.sqliteCalls;
    return real(db, sql, bytes, flags, stmt, tail);
}

int sqlite3_step(sqlite3_stmt* stmt) {
    static auto real = Next<int (*)(sqlite3_stmt*)>("sqlite3_step");
    ++state.sqliteCalls;
    return real(stmt);
}

int sqlite3_exec(sqlite3* db, const char* sql, int (*callback)(void*, int, char**, char**), void* arg, char** error) {
    static auto real =
        Next<int (*)(sqlite3*, const char*, int (*)(void*, int, char**, char**), void*, char**)>("sqlite3_exec");
    ++state.sqliteCalls;
    return real(db, sql, callback, arg, error);
}

}  // extern "C"
