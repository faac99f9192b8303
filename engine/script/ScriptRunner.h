#pragma once

#include <cstdint>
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
        // key: a key by its script name (space, enter, escape, back) down or up.
        std::function<void(const std::string& name, bool down)> key;
        // language: switch to the locale with that code; false when there is none.
        std::function<bool(const std::string& code)> language;
        // What a click landed on: the name of the topmost UI object at a point (origin top
        // left, empty when none), the number of clicks controls have raised so far, and the
        // object name of the last one.
        std::function<std::string(float x, float y)> objectAt;
        std::function<std::uint64_t()> clickCount;
        std::function<std::string()> lastClicked;
        // Once the script's own commands have run: one more command, or false to end. Lets a
        // generator (the monkey) play through the runner exactly as its replay script will.
        std::function<bool(ScriptCommand& next)> nextCommand;
    };

    ScriptRunner(Script script, Hooks hooks);

    void OnPlatformEvents() override;

    bool Finished() const { return finished; }

private:
    // What the frame after a tap, click or key lets go of.
    enum class PendingRelease { None, Pointer, Key };
    // A click whose button must have raised it by the frame after its release.
    struct ClickCheck {
        bool pending = false;
        int line = 0;
        std::string button;
        std::string touched;  // the topmost object under the press
        std::uint64_t clicksBefore = 0;
    };

    void RunCommands();
    bool NextCommand(ScriptCommand& out);
    void Execute(const ScriptCommand& c);
    void PressPointer(float x, float y);
    void CheckClick();

    Script script;
    Hooks hooks;
    size_t next = 0;
    long long framesLeft = 0;
    double waitLeftSec = 0.0;
    bool waiting = false;
    PendingRelease release = PendingRelease::None;
    float tapX = 0.0f, tapY = 0.0f;
    std::string heldKey;
    ClickCheck click;
    bool finished = false;
};

}  // namespace engine
