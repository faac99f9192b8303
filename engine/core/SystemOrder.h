#pragma once

namespace engine {

// Where a frame system runs within each phase of the frame: Runtime keeps its systems sorted
// by this, and systems of the same slot run in the order they were added. Only systems that
// share a phase constrain each other; each constraint is stated at the slot it places.
enum class SystemOrder {
    // Platform events: the window's pump (or, headless, the empty input) starts the frame's
    // input, so everything after it adds to this frame's events rather than being wiped.
    PlatformInput,
    // Render: the world is drawn before the UI, which lies on top of it.
    Renderer,
    // Frame end: the window presents (and takes a requested screenshot) before the monkey
    // looks at what the frame left.
    Platform,
    // Advance: the audio device's clock moves before the effects advance, so a sound that an
    // effect starts this frame is first advanced in the next.
    Audio,
    // Platform events: the monkey picks its next event before the script runner plays it.
    Monkey,
    // Platform events: a script feeds this frame's input before the event system reads it.
    Script,
    // Platform events: the bot presses where a player's press would arrive, before the event
    // system reads it; scene unloading: it lets go of the old scene before the event system.
    Bot,
    // Platform events: reads the pointer after every source of input has fed it.
    EventSystem,
    // Render: drawn after the renderer, on top of the world.
    Ui,
    // Advance: after audio (see Audio).
    Effects,
    Tweens,
    Physics,
    // Platform events: replies from other threads run last, once this frame's input is settled.
    WebQueue,
};

}  // namespace engine
