#pragma once

namespace engine {

// Keeps frames to the display's refresh where the display does not: on Xvfb, offscreen, or
// while the window is hidden a swap returns at once, and without a wait the game would draw
// as fast as it can (a menu left open would burn a core). Only the decision lives here; the
// window times its swaps and sleeps for what this says. Where the display waits for its
// refresh (a swap that blocked for a good part of a frame, a frame about one period long) it
// asks for no wait of its own, so a real vsync is never fought.
class FramePacer {
public:
    // `refreshHz` of the display; 0 (unknown) or less means 60.
    explicit FramePacer(double refreshHz = 0.0);

    double periodSec() const { return period; }

    // After a present: `nowSec` is when it returned, `swapSec` how long the swap itself took
    // (0 when there was no swap, as while the application is in the background). Returns the
    // seconds to sleep before the next frame starts.
    double AfterPresent(double nowSec, double swapSec);

private:
    double period;
    bool started = false;
    double frameStartSec = 0.0;  // when the last wait ended
    double deadlineSec = 0.0;    // the earliest start of the next frame
};

}  // namespace engine
