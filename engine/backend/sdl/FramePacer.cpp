#include "engine/backend/sdl/FramePacer.h"

namespace engine {

namespace {
constexpr double FALLBACK_HZ = 60.0;
}

FramePacer::FramePacer(double refreshHz) : period(1.0 / (refreshHz > 0.0 ? refreshHz : FALLBACK_HZ)) {}

double FramePacer::AfterPresent(double nowSec, double swapSec) {
    // The frame's own time, from the end of the last wait: work, then the swap.
    const double frameSec = nowSec - frameStartSec;
    const bool first = !started;
    started = true;
    // The display held the swap for its refresh: frames are paced already. The next deadline
    // starts from this present, so a display a little faster than its nominal rate never
    // meets a wait of ours.
    const bool displayPaced = swapSec >= period / 4.0 && frameSec >= period * 3.0 / 4.0;
    double wait = 0.0;
    if (first || displayPaced || nowSec >= deadlineSec) {
        // Late (or paced by the display): start again from now, with no catching up.
        deadlineSec = nowSec + period;
    } else {
        wait = deadlineSec - nowSec;
        deadlineSec += period;
    }
    frameStartSec = nowSec + wait;
    return wait;
}

}  // namespace engine
