#pragma once

#include "engine/core/Event.h"

namespace engine {

// Something that finishes over several frames (a background scene load, a web request,
// a store call). A routine can wait on it; `completed` is raised once, on the main thread.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;

    float progress() const { return progressValue; }
    bool isDone() const { return done; }

    // For scene loads: while false, the load stops at 0.9 and the scene is not shown.
    bool allowSceneActivation = true;

    Event<AsyncOperation*> completed;

    void SetProgress(float value) { progressValue = value; }
    void Complete() {
        if (done) return;
        progressValue = 1.0f;
        done = true;
        completed.Raise(this);
    }

private:
    float progressValue = 0.0f;
    bool done = false;
};

}  // namespace engine
