#pragma once

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
class GameObject;
class Material;
}  // namespace engine

namespace content {

// The gameplay templates: the ring types with their segments, the pillar, the ball (its
// bouncing rig, skin 0 and the shattered ball) and the splash, with the shared materials they
// are drawn with. Geometry follows game::RingLayout.
class GameplayTemplates {
public:
    static constexpr const char* RING_8 = "Ring8";
    static constexpr const char* RING_10 = "Ring10";
    static constexpr const char* RING_12 = "Ring12";
    static constexpr const char* PILLAR = "Pillar";
    // The bouncing ball: Animator ("Down"), PlayerHitParticle, trail and the two trail effects.
    static constexpr const char* PLAYER = "Player";
    static constexpr const char* BALL_SKIN_0 = "Ball0";
    static constexpr const char* BALL_TAG = "Ball";
    static constexpr const char* SHATTERED_BALL = "PlayerDestructed";
    static constexpr const char* HIT_PARTICLE = "HitParticle";

    // Children of the Player template, by name.
    static constexpr const char* TRAIL_EFFECT = "Trail";
    static constexpr const char* COMBO_TRAIL_EFFECT = "ComboTrail";
    // The child of the pillar template that the tower stretches.
    static constexpr const char* PILLAR_BODY = "PillarBody";

    static constexpr float BALL_RADIUS = 0.22f;
    // The bouncing object's height, relative to where the ball stands, when it touches the ring.
    static float BallContactY();
    static constexpr float BOUNCE_HEIGHT = 0.75f;
    static constexpr float BOUNCE_PERIOD_SEC = 0.55f;

    static void Register();

    // Shared by every ring; the tower hands them to each ring it builds.
    static const std::shared_ptr<engine::Material>& DefaultPlatformMaterial();
    static const std::shared_ptr<engine::Material>& ObstaclePlatformMaterial();
    static const std::shared_ptr<engine::Material>& BallMaterial();
    // "Bounce" loops up and down and raises "OnHit" at each contact; "Down" holds still.
    static const std::shared_ptr<const engine::AnimatorController>& BallAnimator();

    // A ball skin's model, tagged BALL_TAG: the ball mesh drawn with `material` (skin 0 uses
    // BallMaterial; the shop's skins pass their own).
    static engine::GameObject* BuildBallSkin(const std::string& name,
                                             const std::shared_ptr<engine::Material>& material);

    // A ring of `parts` segments with a Platform listing them in order (the ring templates).
    static engine::GameObject* BuildRing(int parts);
};

}  // namespace content
