#pragma once

#include "game/gameplay/RingLayout.h"

namespace levelkit {

// The frame model every tool shares: 60 frames a second, fixed steps of 0.02 s in which the
// container turns 1.2 degrees (60 degrees a second), and the ball's 0.05 s descent step,
// which at 60 Hz is exactly three frames.
constexpr int FRAMES_PER_SECOND = 60;
constexpr int DESCENT_STEP_FRAMES = 3;
constexpr float TOWER_STEP_DEG = 1.2f;
// The container's turn repeats every 300 fixed steps, which is every 360 frames.
constexpr int TOWER_STEPS_PER_TURN = 300;
constexpr int FRAMES_PER_TURN = 360;
constexpr float FRAME_DT = 1.0f / 60.0f;
constexpr float GRACE_TIME = game::RingLayout::GRACE_TIME_SEC;
static_assert(DESCENT_STEP_FRAMES == static_cast<int>(game::RingLayout::DESCENT_STEP_SEC * FRAMES_PER_SECOND + 0.5f),
              "the frame model's descent step is the game's");

// Fixed steps run by the end of the fixed-step phase of `frame` (frames count from 1).
inline long long TowerStepsAt(long long frame) { return frame * 5 / 6; }
inline int TowerStepInTurn(long long frame) { return static_cast<int>(TowerStepsAt(frame) % TOWER_STEPS_PER_TURN); }
inline double FramesToMs(double frames) { return frames * 1000.0 / FRAMES_PER_SECOND; }

// The ball's combo settings (ProjectData's defaults) and the solver's safety margin.
struct GameRules {
    int comboStartColums = 2;
    int comboRequireColums = 20;
    float comboActiveTime = 2.5f;
    // Extra degrees added to each side of the ball's probe; one fixed step of turn by default,
    // so a proof still holds when the game's fixed steps fall one frame off the model's.
    float marginDeg = TOWER_STEP_DEG;
};

}  // namespace levelkit
