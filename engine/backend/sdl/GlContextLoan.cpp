#include "engine/backend/sdl/GlContextLoan.h"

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
    worker = std::thread([this, work = std::move(step)] {
        // Where the worker cannot take the context its steps wait for the owner's thread.
        if (!contextSwitch(true)) return;
        while (!stop.load(std::memory_order_relaxed) && work()) {
        }
        contextSwitch(false);
    });
    return true;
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
