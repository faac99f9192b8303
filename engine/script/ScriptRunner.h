#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/FrameSystem.h"
#include "engine/core/PlatformEvents.h"
#include "engine/script/Script.h"

namespace engine {

// Plays a script against the running game, one command after another, at the start of
// each frame (phase 1, where platform events would arrive). The app wires the hooks to
// the input state, the UI and the window.
class ScriptRunner : public FrameSystem {
public:
    struct Hooks {
        // press / release: hold the pointer for play, as Space does.
        std::function<void(bool down)> holdForPlay;
        // tap: the primary pointer at screen pixels with the origin at the top left.
        std::function<void(bool down, float x, float y)> pointer;
        // click: the centre of the active button with that object name, origin top left.
        std::function<std::optional<std::pair<float, float>>(const std::string&)> buttonCenter;
        // screenshot: false when this backend cannot take one.
        std::function<bool(const std::string&)> screenshot;
        // background, foreground, low-memory, context-lost: false when this backend cannot.
        std::function<bool(LifecycleEvent)> lifecycle;
        // touch-down / touch-move / touch-up: a finger at screen pixels, origin top left.
        std::function<void(TouchPhase, std::int64_t finger, float x, float y)> touch;
        // dump lines (one JSON object each).
        std::function<void(const std::string&)> output;
    };

    ScriptRunner(Script script, Hooks hooks);

    void OnPlatformEvents() override;

    bool Finished() const { return finished; }

private:
    void RunCommands();
    void Execute(const ScriptCommand& c);

    Script script;
    Hooks hooks;
    size_t next = 0;
    long long framesLeft = 0;
    double waitLeftSec = 0.0;
    bool waiting = false;
    bool releaseTapNextFrame = false;
    float tapX = 0.0f, tapY = 0.0f;
    bool finished = false;
};

}  // namespace engine
