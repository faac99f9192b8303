/*
 * Keeps one pause flag on the current instance and changes it only in SetPause, which the Pause
 * key, the application callback and scene changes all go through. A change sets the time scale,
 * pauses or resumes the tweens, raises the event if asked, and stores the flag last.
 */
#include "game/ui/PauseManager.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "tween/Tweens.h"

using namespace engine;

namespace game {

PauseManager* PauseManager::instance = nullptr;

namespace {
Event<bool> noServiceEvent;
}  // namespace

void PauseManager::Awake() { instance = this; }

void PauseManager::OnEnable() {
    if (Runtime* runtime = Runtime::Current())
        sceneHandler = runtime->activeSceneChanged.Add(this, &PauseManager::OnActiveSceneChanged);
}

void PauseManager::OnDisable() {
    // Zero means not subscribed, so there is nothing to remove.
    if (sceneHandler != 0)
        if (Runtime* runtime = Runtime::Current()) runtime->activeSceneChanged.Remove(sceneHandler);
    sceneHandler = 0;
}

void PauseManager::OnDestroy() {
    // A later PauseManager may have taken over in its Awake; that one must stay the instance.
    if (instance == this) instance = nullptr;
}

void PauseManager::OnActiveSceneChanged(Scene* /*previous*/, Scene* /*next*/) { SetPause(false, true); }

void PauseManager::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Pause)) TogglePause();
}

void PauseManager::OnApplicationPause(bool paused) {
    if (paused && !PauseState())
        SetPause(true, true);
    else
        SetPause(false, true);
}

void PauseManager::SetPause(bool state, bool useCustomCallbacks) {
    PauseManager* self = instance;
    if (!self || self->pauseState == state) return;
    if (state) {
        Time::SetTimeScale(0.0f);
        CustomPauseMethods();
    } else {
        // Resuming sets the scale to 1, not to whatever it was before the pause.
        Time::SetTimeScale(1.0f);
        CustomResumeMethods();
    }
    // Listeners still read the old state.
    if (useCustomCallbacks && !self->onPauseStateChanged.Empty()) self->onPauseStateChanged.Raise(state);
    self->pauseState = state;
}

void PauseManager::TogglePause() { SetPause(!PauseState(), true); }

void PauseManager::CustomPauseMethods() { tween::Tweens::PauseAll(); }

void PauseManager::CustomResumeMethods() { tween::Tweens::ResumeAll(); }

Event<bool>& PauseManager::OnPauseStateChanged() {
    if (!instance) {
        // Emptied on each call, so listeners added while there is no instance do not pile up; they
        // are not carried over to a later one.
        noServiceEvent.Clear();
        return noServiceEvent;
    }
    return instance->onPauseStateChanged;
}

bool PauseManager::PauseState() { return instance && instance->pauseState; }

}  // namespace game
