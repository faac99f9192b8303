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
    if (releaseTapNextFrame) {
        releaseTapNextFrame = false;
        if (hooks.pointer) hooks.pointer(false, tapX, tapY);
        return;  // the release gets a frame of its own
    }
    if (waiting) {
        // At this phase Time still holds the frame that just ended.
        if (framesLeft > 0) --framesLeft;
        else waitLeftSec -= Time::unscaledDeltaTime();
        if (framesLeft > 0 || waitLeftSec > 1e-9) return;
        waiting = false;
    }
    RunCommands();
}

void ScriptRunner::RunCommands() {
    while (!finished && !waiting && !releaseTapNextFrame) {
        if (next >= script.commands.size()) {
            finished = true;
            Application::Quit();
            return;
        }
        Execute(script.commands[next++]);
    }
}

void ScriptRunner::Execute(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommandKind::Wait:
            waitLeftSec = c.number;
            framesLeft = 0;
            waiting = c.number > 0.0;
            break;
        case ScriptCommandKind::Frames:
            framesLeft = static_cast<long long>(c.number);
            waitLeftSec = 0.0;
            waiting = framesLeft > 0;
            break;
        case ScriptCommandKind::Press:
        case ScriptCommandKind::Release:
            if (hooks.holdForPlay) hooks.holdForPlay(c.kind == ScriptCommandKind::Press);
            break;
        case ScriptCommandKind::Tap:
            tapX = c.x;
            tapY = c.y;
            if (hooks.pointer) hooks.pointer(true, tapX, tapY);
            releaseTapNextFrame = true;
            break;
        case ScriptCommandKind::Click: {
            std::optional<std::pair<float, float>> at = hooks.buttonCenter ? hooks.buttonCenter(c.key) : std::nullopt;
            if (!at) {
                Log::Error("script line " + std::to_string(c.line) + ": no active button named '" + c.key + "'");
                break;
            }
            tapX = at->first;
            tapY = at->second;
            if (hooks.pointer) hooks.pointer(true, tapX, tapY);
            releaseTapNextFrame = true;
            break;
        }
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
            if (hooks.touch)
                hooks.touch(c.kind == ScriptCommandKind::TouchDown   ? TouchPhase::Down
                            : c.kind == ScriptCommandKind::TouchMove ? TouchPhase::Move
                                                                     : TouchPhase::Up,
                            c.finger, c.x, c.y);
            break;
    }
}

}  // namespace engine
