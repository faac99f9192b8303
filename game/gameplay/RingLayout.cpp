/*
 * Converts between azimuths and points in the ring plane, and decides whether the ball's probe
 * reaches a given part of a ring. BallLocalAzimuthDeg carries the ball into a ring's own frame,
 * and ProbeTouchesPart compares that azimuth with a part's arc, widened by an angle such as
 * ProbeHalfWidthDeg gives. No state is kept, so the results depend on the arguments and the
 * header's constants alone.
 */
#include "game/gameplay/RingLayout.h"

#include <cmath>

namespace game {

namespace {
constexpr float PI = 3.14159265358979323846f;
constexpr float DEG_TO_RAD = PI / 180.0f;
}  // namespace

float RingLayout::PartSpanDeg(int parts) { return parts > 0 ? 360.0f / static_cast<float>(parts) : 360.0f; }

float RingLayout::PartStartDeg(int part, int parts) { return static_cast<float>(part) * PartSpanDeg(parts); }

float RingLayout::PartEndDeg(int part, int parts) { return static_cast<float>(part + 1) * PartSpanDeg(parts); }

glm::vec3 RingLayout::Direction(float azimuthDeg) {
    const float a = azimuthDeg * DEG_TO_RAD;
    return {std::sin(a), 0.0f, std::cos(a)};
}

// x goes first because azimuth starts at +Z and grows towards +X, the inverse of Direction. The
// point (-1, 0) gives -90, which wraps to 270.
float RingLayout::AzimuthDeg(float x, float z) { return WrapDeg(std::atan2(x, z) / DEG_TO_RAD); }

float RingLayout::WrapDeg(float deg) {
    float wrapped = std::fmod(deg, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative value can round up to exactly 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

glm::vec3 RingLayout::BallPosition(float y) {
    const glm::vec3 dir = Direction(BALL_AZIMUTH_DEG);
    return {dir.x * BALL_DISTANCE, y, dir.z * BALL_DISTANCE};
}

// asin(0.1 / 1.05) is about 5.47 degrees.
float RingLayout::ProbeHalfWidthDeg() { return std::asin(PROBE_RADIUS / BALL_DISTANCE) / DEG_TO_RAD; }

float RingLayout::BallLocalAzimuthDeg(int ringIndex, float towerTurnDeg) {
    // Ring 3 with the tower turned by 10 gives 0 - 15 - 10 = -25, which wraps to 335.
    return WrapDeg(BALL_AZIMUTH_DEG - static_cast<float>(ringIndex) * RING_TURN_DEG - towerTurnDeg);
}

bool RingLayout::ProbeTouchesPart(float azimuthDeg, float halfWidthDeg, int part, int parts) {
    if (parts <= 0 || part < 0 || part >= parts) return false;
    const float start = PartStartDeg(part, parts);
    const float span = PartSpanDeg(parts);
    // Distance from the azimuth to the arc [start, start + span], going round either way.
    const float fromStart = WrapDeg(azimuthDeg - start);
    if (fromStart <= span) return true;
    const float past = fromStart - span;      // beyond the arc's end
    const float before = 360.0f - fromStart;  // before the arc's start
    // In an 8-part ring, azimuth 357 lies 3 degrees before part 0, so a half width of 5.47 touches
    // part 0 as well as part 7.
    return past <= halfWidthDeg || before <= halfWidthDeg;
}

}  // namespace game
