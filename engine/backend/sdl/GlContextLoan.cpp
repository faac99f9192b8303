#include "engine/backend/sdl/GlContextLoan.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <utility>

#include "engine/core/Log.h"

namespace engine {

GlContextLoan::~GlContextLoan() { Reclaim(); }

void GlContextLoan::SetSwitch(Switch s) {
    Reclaim();
    contextSwitch = std::move(s);
}

bool GlContextLoan::Lend(Step step) {
    if (!contextSwitch || lent() || !contextSwitch(false)) return false;
    stop = false;
    workersRan = true;
    worker = std::thread([this, work = std::move(step)] {
        // Where the worker cannot take the context its steps wait for the owner's thread.
        if (!contextSwitch(true)) return;
        while (!stop.load(std::memory_order_relaxed) && work()) {
        }
        contextSwitch(false);
    });
    return true;
}

// glibc gives each thread that allocates a heap of its own and keeps what the thread freed
// there for it: part of the compiler's working memory of the warm-up (about 1 MiB here) stays
// resident unless it is handed back.
void GlContextLoan::ReturnWorkersMemory() {
    if (lent() || !workersRan) return;
    workersRan = false;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool GlContextLoan::Reclaim() {
    if (!lent()) return true;
    stop = true;
    worker.join();
    if (contextSwitch(true)) return true;
    Log::Error("GlContextLoan: the GL context could not be made current again after the worker");
    return false;
}

}  // namespace engine
