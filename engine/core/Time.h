#pragma once

namespace engine {

// Frame time as the game sees it. Written only by the Runtime, once per frame phase.
class Time {
public:
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    static constexpr float MAXIMUM_DELTA_TIME = 1.0f / 3.0f;

    // Scaled seconds of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return FIXED_DELTA_TIME; }
    // Scaled seconds since start-up, at the start of this frame.
    static double time();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static long long frameCount();
    static float timeScale();
    static void SetTimeScale(float scale);
    static bool inFixedTimeStep();

private:
    friend class Runtime;
    struct State {
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double realtime = 0.0;
        long long frameCount = 0;
        float timeScale = 1.0f;
        bool inFixedStep = false;
    };
    static State state;
};

// Counts elapsed seconds for waits, delayed calls and tweens alike, so that equal
// durations started in the same frame finish in the same frame.
struct ElapsedTimer {
    float durationSec = 0.0f;
    float elapsedSec = 0.0f;

    // True once the duration has been reached.
    bool Advance(float deltaSec) {
        elapsedSec += deltaSec;
        return elapsedSec >= durationSec;
    }
    bool Done() const { return elapsedSec >= durationSec; }
    float Progress() const {
        if (durationSec <= 0.0f) return 1.0f;
        const float p = elapsedSec / durationSec;
        return p < 1.0f ? p : 1.0f;
    }
};

}  // namespace engine
