/*
 * Plays commands through the hooks, driven by one OnPlatformEvents call per frame. A call first
 * lets go of what the last one pressed; if there was nothing to let go, it checks an outstanding
 * click, counts down a wait and then runs commands. RunCommands keeps going within the frame until
 * a command starts a wait, leaves a release pending or ends the run. The members release, click
 * and waiting carry this state from one frame to the next.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/script/SceneDump.h"

namespace engine {

ScriptRunner::ScriptRunner(Script s, Hooks h) : script(std::move(s)), hooks(std::move(h)) {}

void ScriptRunner::OnPlatformEvents() {
    if (finished) return;
    if (release != PendingRelease::None) {
        // Let go at the point of the press, so the pointer does not move between the two.
        if (release == PendingRelease::Pointer && hooks.pointer) hooks.pointer(false, tapX, tapY);
        if (release == PendingRelease::Key && hooks.key) hooks.key(heldKey, false);
        release = PendingRelease::None;
        return;  // the release gets a frame of its own
    }
    // The event system handled the release last frame: the click has landed by now, or never will.
    if (click.pending) CheckClick();
    if (waiting) {
        // At this phase Time still holds the frame that just ended.
        if (framesLeft > 0)
            --framesLeft;
        else
            waitLeftSec -= Time::unscaledDeltaTime();
        // Execute zeroes the counter that is not in use, so one test serves both kinds of wait.
        // The small tolerance absorbs rounding left by summing frame times, which could otherwise
        // cost an extra frame. After "frames 2" in frame N, frame N+1 leaves 1 and returns, and
        // frame N+2 reaches 0 and runs the next command.
        if (framesLeft > 0 || waitLeftSec > 1e-9) return;
        waiting = false;
    }
    RunCommands();
}

void ScriptRunner::RunCommands() {
    ScriptCommand command;
    // Commands that neither wait nor press share a frame: a touch-down and a touch-move in a row
    // are both delivered in this one unless "frames" stands between them.
    while (!finished && !waiting && release == PendingRelease::None) {
        if (!NextCommand(command)) {
            // Running out of commands quits the application just as an explicit quit does.
            finished = true;
            Application::Quit();
            return;
        }
        Execute(command);
    }
}

// The script's own commands come first and the hook is asked only after them. Without a hook, the
// end of the script is the end of the run.
bool ScriptRunner::NextCommand(ScriptCommand& out) {
    if (next < script.commands.size()) {
        out = script.commands[next++];
        return true;
    }
    return hooks.nextCommand && hooks.nextCommand(out);
}

// Keeps the point in members because the release happens in the next frame, when the command is
// gone.
void ScriptRunner::PressPointer(float x, float y) {
    tapX = x;
    tapY = y;
    if (hooks.pointer) hooks.pointer(true, tapX, tapY);
    release = PendingRelease::Pointer;
}

// Runs two frames after the press: press in frame N, release in N+1, check in N+2. The count must
// have risen, which rules out an older click on the same button, and the last name must match,
// which rules out a click on another control. A failure is logged and the script carries on.
void ScriptRunner::CheckClick() {
    click.pending = false;
    const bool raised = hooks.clickCount && hooks.clickCount() > click.clicksBefore;
    if (raised && hooks.lastClicked && hooks.lastClicked() == click.button) return;
    const std::string where = "script line " + std::to_string(click.line) + ": click " + click.button;
    if (click.touched == click.button)
        Log::Error(where + " did not reach the button: it was pressed but raised no click");
    else
        Log::Error(where + " did not reach the button: the touch went to " +
                   (click.touched.empty() ? std::string("nothing") : "'" + click.touched + "'"));
}

void ScriptRunner::Execute(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommandKind::Wait:
            waitLeftSec = c.number;
            framesLeft = 0;
            // "wait 0" does not wait at all; the next command runs in the same frame.
            waiting = c.number > 0.0;
            break;
        case ScriptCommandKind::Frames:
            framesLeft = static_cast<long long>(c.number);
            waitLeftSec = 0.0;
            waiting = framesLeft > 0;
            break;
        case ScriptCommandKind::Press:
        case ScriptCommandKind::Release:
            // Nothing is left pending here, so the hold lasts until the script itself releases it.
            if (hooks.holdForPlay) hooks.holdForPlay(c.kind == ScriptCommandKind::Press);
            break;
        case ScriptCommandKind::Tap: PressPointer(c.x, c.y); break;
        case ScriptCommandKind::Click: {
            // A missing hook counts as no such button. After the error no press is made and the
            // next command follows at once.
            std::optional<std::pair<float, float>> at = hooks.buttonCenter ? hooks.buttonCenter(c.key) : std::nullopt;
            if (!at) {
                Log::Error("script line " + std::to_string(c.line) + ": no active button named '" + c.key + "'");
                break;
            }
            // Something above the button (a fade during a load, a panel) may take the touch.
            click.pending = true;
            click.line = c.line;
            click.button = c.key;
            // Without the hook the button is assumed to be on top, so a failed check reports that
            // it raised no click.
            click.touched = hooks.objectAt ? hooks.objectAt(at->first, at->second) : c.key;
            // Taken before PressPointer, so a click raised during the press itself still counts as
            // new.
            click.clicksBefore = hooks.clickCount ? hooks.clickCount() : 0;
            PressPointer(at->first, at->second);
            break;
        }
        case ScriptCommandKind::Key:
            // Copied because the command is a local of RunCommands, while the key goes up in the
            // next frame under the same name.
            heldKey = c.key;
            if (hooks.key) hooks.key(heldKey, true);
            release = PendingRelease::Key;
            break;
        case ScriptCommandKind::Language:
            if (!hooks.language || !hooks.language(c.key))
                Log::Error("script line " + std::to_string(c.line) + ": no language with the code '" + c.key + "'");
            break;
        case ScriptCommandKind::PrefInt:
            PlayerPrefs::SetInt(c.key, static_cast<int>(c.number));
            PlayerPrefs::Save();
            break;
        case ScriptCommandKind::PrefFloat:
            PlayerPrefs::SetFloat(c.key, static_cast<float>(c.number));
            PlayerPrefs::Save();
            break;
        case ScriptCommandKind::PrefString:
            PlayerPrefs::SetString(c.key, c.text);
            PlayerPrefs::Save();
            break;
        case ScriptCommandKind::DumpScene:
            if (hooks.output) hooks.output(SceneDump::SceneJson());
            break;
        case ScriptCommandKind::DumpPrefs:
            if (hooks.output) hooks.output(SceneDump::PrefsJson());
            break;
        case ScriptCommandKind::Screenshot:
            if (!hooks.screenshot || !hooks.screenshot(c.key))
                Log::Warning("script line " + std::to_string(c.line) + ": screenshot needs the window; " + c.key +
                             " not written");
            break;
        case ScriptCommandKind::Quit:
            finished = true;
            Application::Quit();
            break;
        case ScriptCommandKind::Background:
        case ScriptCommandKind::Foreground:
        case ScriptCommandKind::LowMemory:
        case ScriptCommandKind::ContextLost: {
            const LifecycleEvent event = c.kind == ScriptCommandKind::Background   ? LifecycleEvent::Background
                                         : c.kind == ScriptCommandKind::Foreground ? LifecycleEvent::Foreground
                                         : c.kind == ScriptCommandKind::LowMemory  ? LifecycleEvent::LowMemory
                                                                                   : LifecycleEvent::ContextLost;
            if (!hooks.lifecycle || !hooks.lifecycle(event))
                Log::Warning("script line " + std::to_string(c.line) + ": " +
                             (event == LifecycleEvent::ContextLost ? "context-lost needs the window" : "no platform") +
                             "; nothing happened");
            break;
        }
        case ScriptCommandKind::TouchDown:
        case ScriptCommandKind::TouchMove:
        case ScriptCommandKind::TouchUp:
            // Fingers are passed straight on with no automatic release; one stays down until its
            // own touch-up.
            if (hooks.touch)
                hooks.touch(c.kind == ScriptCommandKind::TouchDown   ? TouchPhase::Down
                            : c.kind == ScriptCommandKind::TouchMove ? TouchPhase::Move
                                                                     : TouchPhase::Up,
                            c.finger, c.x, c.y);
            break;
    }
}

}  // namespace engine
