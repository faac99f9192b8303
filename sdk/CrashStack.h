#pragma once

#include <cstddef>

namespace sdk {

// The stack of a crashing thread, written from a signal handler as one line per frame,
// "#3 ringfall+0x4d2a1": the module's file name (never its folder, which names the user)
// and the offset inside it, which tools/crash/symbolize.sh turns into functions and lines.
// Frames are walked with the unwinder (_Unwind_Backtrace), which Android's C library has too.
class CrashStack {
public:
    // Notes where each loaded module sits, and warms the unwinder up (its first walk
    // allocates, which a signal handler must not). Call again after libraries are loaded.
    static void RecordModules();
    // Writes the frames of the calling thread to `fd`; only write(2) and plain memory.
    static void Write(int fd);
    // write(2) until all of it is written or the file refuses.
    static void WriteAll(int fd, const char* data, std::size_t length);
};

}  // namespace sdk
