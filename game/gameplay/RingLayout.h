#pragma once

#include <glm/vec3.hpp>

namespace game {

// The tower's geometry and timing, in one place: where the parts of a ring sit, how big the
// tower is, how it turns and how fast the ball goes down it. The game, the bot and the level
// tools all read these, so what is played, drawn and proven winnable agree; the classes' own
// named constants are defined from them.
//
// Part j of an n-part ring spans the azimuths [j*360/n, (j+1)*360/n) degrees in the ring's
// local frame; azimuth is measured about +Y from local +Z towards +X, which is the way a
// positive turn about +Y (glm::angleAxis) carries a point.
class RingLayout {
public:
    static constexpr float PILLAR_RADIUS = 0.45f;
    static constexpr float INNER_RADIUS = 0.5f;
    static constexpr float OUTER_RADIUS = 1.6f;
    // Parts span local y in [-RING_THICKNESS / 2, +RING_THICKNESS / 2] about the ring's origin.
    static constexpr float RING_THICKNESS = 0.25f;
    // The tower's steps between rings (LevelController's PLATFORM_POSITION_VALUE and
    // PLATFORM_ROTATE_VALUE) and its turning speed while a level is played.
    static constexpr float RING_SPACING = 0.5f;
    static constexpr float RING_TURN_DEG = 5.0f;
    static constexpr float TOWER_TURN_DEG_PER_SEC = 60.0f;
    // The ball stands at world (0, y, BALL_DISTANCE): azimuth 0, halfway across the ring.
    static constexpr float BALL_DISTANCE = 1.05f;
    static constexpr float BALL_AZIMUTH_DEG = 0.0f;
    // Radius of the sphere the ball probes the ring under it with.
    static constexpr float PROBE_RADIUS = 0.1f;
    // While the pointer is held the ball drops one ring every descent step; a run that reaches
    // the combo keeps it this long after the last smash before an obstacle ends the run.
    static constexpr float DESCENT_STEP_SEC = 0.05f;
    static constexpr float GRACE_TIME_SEC = 0.05f;

    static float PartSpanDeg(int parts);
    static float PartStartDeg(int part, int parts);
    static float PartEndDeg(int part, int parts);
    // (sin a, 0, cos a): the unit direction of azimuth a.
    static glm::vec3 Direction(float azimuthDeg);
    // Azimuth of a point in the XZ plane, in [0, 360).
    static float AzimuthDeg(float x, float z);
    static float WrapDeg(float deg);
    static glm::vec3 BallPosition(float y);

    // Half the angle the probe sphere covers seen from the axis: a part whose span comes
    // within this angle of the ball's azimuth is touched by the probe.
    static float ProbeHalfWidthDeg();
    // The ball's azimuth in the local frame of ring `ringIndex` once the container has turned
    // by towerTurnDeg (ring i stands turned by i * RING_TURN_DEG inside the container).
    static float BallLocalAzimuthDeg(int ringIndex, float towerTurnDeg);
    // Whether a probe centred on local azimuth azimuthDeg and halfWidthDeg wide on each side
    // touches part `part` of an n-part ring.
    static bool ProbeTouchesPart(float azimuthDeg, float halfWidthDeg, int part, int parts);
};

}  // namespace game
