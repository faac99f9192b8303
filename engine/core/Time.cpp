/*
 * Holds the one shared frame-time state and the accessors that read it.
 */
#include "engine/core/Time.h"

namespace engine {

Time::State Time::state;

// Inside a fixed step this is 0.02 whatever the time scale.
float Time::deltaTime() { return state.inFixedStep ? FIXED_DELTA_TIME * 1.0f : state.deltaTime; }
float Time::unscaledDeltaTime() { return state.unscaledDeltaTime; }
double Time::time() { return state.time; }
double Time::unscaledTime() { return state.unscaledTime; }
double Time::realtimeSinceStartup() { return state.realtime; }
long long Time::frameCount() { return state.frameCount; }
float Time::timeScale() { return state.timeScale; }
// Negative scales are stored as 0, so scaled time cannot be asked to run backwards.
void Time::SetTimeScale(float scale) { state.timeScale = scale < 0.0f ? 0.0f : scale; }
bool Time::inFixedTimeStep() { return state.inFixedStep; }

}  // namespace engine
