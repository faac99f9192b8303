#include "content/GameplayTemplates.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/AnimationClip.h"
#include "engine/effects/Animator.h"
#include "engine/effects/AnimatorController.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/physics/AnnularSectorCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/BallStretch.h"
#include "game/gameplay/ParticleDisabler.h"
#include "game/gameplay/Platform.h"
#include "game/gameplay/PlayerHitParticle.h"
#include "game/gameplay/RingLayout.h"

namespace content {

using namespace engine;
using game::RingLayout;

namespace {

// The height the ball stands above the ring it is on (the ball controller's playerOffset).
constexpr float STANDING_HEIGHT = 0.45f;
// A part's pivot sits this far out from the axis along the middle of its arc, so that the
// break-apart (which sends each part to the side its pivot is on) splits the ring in two.
// Shape and mesh move out by this hair too, far less than the probe's radius.
constexpr float PART_PIVOT_NUDGE = 0.01f;
// At 6° a slice the outline of the nearest ring strays from the circle by under half a pixel at
// 1080 x 1920; finer slices only add triangles the software rasterizer pays for.
constexpr float DEGREES_PER_ARC_SLICE = 6.0f;
constexpr int SHARD_GRID = 3;
constexpr float SHARD_SPACING = 0.12f;
constexpr float SHARD_SIZE = 0.1f;
constexpr float SHARD_MASS = 1.0f;

const Color BALL_COLOR{0.97f, 0.97f, 0.95f, 1.0f};

std::shared_ptr<Mesh> PartMesh(int parts, SectorFaces faces) {
    // One mesh per ring type and face set: every part draws the same sector, turned to its place.
    struct Cached {
        int parts;
        SectorFaces faces;
        std::shared_ptr<Mesh> mesh;
    };
    static std::vector<Cached> cache;
    for (const Cached& c : cache)
        if (c.parts == parts && c.faces == faces) return c.mesh;
    const float span = RingLayout::PartSpanDeg(parts);
    const int slices = std::max(4, static_cast<int>(std::ceil(span / DEGREES_PER_ARC_SLICE)));
    auto mesh = MeshBuilder::AnnularSector(RingLayout::INNER_RADIUS, RingLayout::OUTER_RADIUS,
                                           RingLayout::RING_THICKNESS, 0.0f, span, slices, faces);
    mesh->SetName("RingPart" + std::to_string(parts) + (faces == SectorFaces::Whole ? "" : "Standing"));
    cache.push_back({parts, faces, mesh});
    return mesh;
}

std::shared_ptr<const AnimationClip> BounceClip() {
    const float contact = GameplayTemplates::BallContactY();
    const float period = GameplayTemplates::BOUNCE_PERIOD_SEC;
    auto clip = std::make_shared<AnimationClip>("Bounce", period);
    // A throw: fast off the ring, slow at the top, fast back down.
    constexpr int KEYS = 16;
    std::vector<AnimationClip::Key<glm::vec3>> height;
    for (int k = 0; k <= KEYS; ++k) {
        const float s = static_cast<float>(k) / KEYS;
        const float arc = 1.0f - (2.0f * s - 1.0f) * (2.0f * s - 1.0f);
        height.push_back({s * period, glm::vec3(0.0f, contact + GameplayTemplates::BOUNCE_HEIGHT * arc, 0.0f)});
    }
    clip->AddTransformCurve("", AnimationClip::Property::LocalPosition, std::move(height));
    const glm::vec3 squash(1.12f, 0.86f, 1.12f), stretch(0.95f, 1.08f, 0.95f), round(1.0f);
    clip->AddTransformCurve(
        "", AnimationClip::Property::LocalScale,
        {{0.0f, squash}, {0.06f, stretch}, {0.16f, round}, {period - 0.05f, round}, {period, squash}},
        AnimationClip::Interpolation::Smooth);
    clip->AddEvent(0.0f, "OnHit");
    return clip;
}

std::shared_ptr<const AnimationClip> DownClip() {
    auto clip = std::make_shared<AnimationClip>("Down", 1.0f);
    const glm::vec3 low(0.0f, GameplayTemplates::BallContactY(), 0.0f);
    clip->AddTransformCurve("", AnimationClip::Property::LocalPosition, {{0.0f, low}, {1.0f, low}});
    clip->AddTransformCurve("", AnimationClip::Property::LocalScale,
                            {{0.0f, glm::vec3(1.0f)}, {1.0f, glm::vec3(1.0f)}});
    return clip;
}

std::shared_ptr<Material> UnlitEffectMaterial(const char* name) {
    auto material = std::make_shared<Material>(name, Color::White());
    material->SetUnlit(true);
    material->SetTransparent(true);
    return material;
}

GameObject* BuildPillar() {
    // The tower sets the body's local scale to (1, N, 1) and its local height to N - 1; under
    // the root's half-height scale that puts its top at the top ring, (N - 1) * 0.5, and its
    // foot at -0.5, just under ring 0.
    GameObject* root = GameObject::Create(GameplayTemplates::PILLAR);
    root->transform()->SetLocalScale(glm::vec3(1.0f, RingLayout::RING_SPACING, 1.0f));
    GameObject* body = GameObject::Create(GameplayTemplates::PILLAR_BODY, root->transform());
    static const std::shared_ptr<Mesh> mesh = [] {
        auto cylinder = MeshBuilder::Cylinder(RingLayout::PILLAR_RADIUS, 1.0f, 32);
        std::vector<glm::vec3> lowered = cylinder->vertices();
        for (glm::vec3& v : lowered) v.y -= 0.5f;
        cylinder->SetVertices(std::move(lowered));
        cylinder->SetName("Pillar");
        return cylinder;
    }();
    static const auto material = [] {
        auto m = std::make_shared<Material>("Pillar", Color(0.93f, 0.92f, 0.96f, 1.0f));
        m->SetSpecular(0.15f);
        return m;
    }();
    body->AddComponent<MeshRenderer>(mesh, material);
    return root;
}

void SetUpOrdinaryTrail(ParticleSystem& trail) {
    trail.main.durationSec = 1.0f;
    trail.main.looping = true;
    trail.main.playOnAwake = true;
    trail.main.startLifetime = FloatRange(0.22f);
    trail.main.startSpeed = FloatRange(0.0f);
    trail.main.startSize = FloatRange(0.22f, 0.26f);
    trail.main.startColor = ColorRange(Color(1.0f, 1.0f, 1.0f, 0.35f));
    trail.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    trail.main.maxParticles = 64;
    trail.emission.rateOverTime = 60.0f;
    trail.shape.shapeType = ParticleSystem::ShapeType::Sphere;
    trail.shape.radius = 0.02f;
    trail.sizeOverLifetime.enabled = true;
    trail.sizeOverLifetime.startMultiplier = 1.0f;
    trail.sizeOverLifetime.endMultiplier = 0.1f;
    trail.colorOverLifetime.enabled = true;
    trail.colorOverLifetime.color.SetKeys({}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
    static const auto material = UnlitEffectMaterial("BallTrail");
    trail.material = material;
}

// Embers thrown off the burning ball while the combo is reached (the fire's own aura burns
// round it): small hot sparks that scatter, cool and fall.
void SetUpComboTrail(ParticleSystem& trail) {
    trail.main.durationSec = 1.0f;
    trail.main.looping = true;
    trail.main.playOnAwake = false;  // only while the combo is reached
    trail.main.startLifetime = FloatRange(0.3f, 0.55f);
    trail.main.startSpeed = FloatRange(0.7f, 1.6f);
    trail.main.startSize = FloatRange(0.07f, 0.13f);
    trail.main.startColor = ColorRange(Color(1.0f, 0.95f, 0.7f, 1.0f), Color(1.0f, 0.7f, 0.25f, 1.0f));
    trail.main.gravityModifier = 0.35f;
    trail.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    trail.main.maxParticles = 64;
    // Sparks fly among the shards of the smashed rings, so they shine over them.
    trail.main.drawOnTop = true;
    trail.emission.rateOverTime = 70.0f;
    trail.shape.shapeType = ParticleSystem::ShapeType::Sphere;
    trail.shape.radius = GameplayTemplates::BALL_RADIUS;
    trail.sizeOverLifetime.enabled = true;
    trail.sizeOverLifetime.startMultiplier = 1.0f;
    trail.sizeOverLifetime.endMultiplier = 0.3f;
    trail.colorOverLifetime.enabled = true;
    trail.colorOverLifetime.color.SetKeys({{0.0f, Color::White()}, {1.0f, Color(1.0f, 0.3f, 0.1f)}},
                                          {{0.0f, 1.0f}, {0.7f, 0.9f}, {1.0f, 0.0f}});
    static const auto material = UnlitEffectMaterial("ComboTrail");
    trail.material = material;
}

GameObject* BuildPlayer() {
    GameObject* player = GameObject::Create(GameplayTemplates::PLAYER);
    player->transform()->SetLocalPosition(glm::vec3(0.0f, GameplayTemplates::BallContactY(), 0.0f));
    player->AddComponent<Animator>(GameplayTemplates::BallAnimator());

    auto* trail = player->AddComponent<TrailRenderer>(64);
    // A streak of the skin's colour, nearly as wide as the ball where it leaves it.
    trail->time = 0.3f;
    trail->startWidth = GameplayTemplates::BALL_RADIUS * 1.7f;
    trail->endWidth = 0.0f;
    trail->minVertexDistance = 0.04f;
    trail->SetColors(Color(1.0f, 1.0f, 1.0f, 0.85f), Color(1.0f, 1.0f, 1.0f, 0.0f));

    auto* hits = player->AddComponent<game::PlayerHitParticle>();
    hits->hitParticleTemplate = Templates::Find(GameplayTemplates::HIT_PARTICLE);
    hits->playerPosition = player->transform();
    // From the ball's centre at contact down to the ring's top face (the pose is up to a frame past the contact).
    hits->particleOffset = glm::vec3(0.0f, -GameplayTemplates::BALL_RADIUS, 0.0f);
    hits->_trail = trail;

    auto* stretch = player->AddComponent<game::BallStretch>();
    stretch->skinTag = GameplayTemplates::BALL_TAG;
    stretch->ballRadius = GameplayTemplates::BALL_RADIUS;

    Templates::Instantiate(Templates::Find(GameplayTemplates::BALL_SKIN_0), player->transform());
    SetUpOrdinaryTrail(
        *GameObject::Create(GameplayTemplates::TRAIL_EFFECT, player->transform())->AddComponent<ParticleSystem>());
    SetUpComboTrail(*GameObject::Create(GameplayTemplates::COMBO_TRAIL_EFFECT, player->transform())
                         ->AddComponent<ParticleSystem>());
    return player;
}

GameObject* BuildShatteredBall() {
    // A 3 x 3 x 3 stack of round chunks that fits inside the ball, each its own size and turn so
    // the burst reads as pieces of the ball, not as a grid; gaps between them keep any from
    // starting inside another. At death they take the ball's skin (DeathBeat).
    GameObject* model = GameObject::Create(GameplayTemplates::SHATTERED_BALL);
    static const std::shared_ptr<Mesh> mesh = [] {
        auto chunk = MeshBuilder::UvSphere(SHARD_SIZE * 0.68f, 7, 5);
        chunk->SetName("BallChunk");
        return chunk;
    }();
    const float half = static_cast<float>(SHARD_GRID - 1) * 0.5f;
    int index = 0;
    for (int x = 0; x < SHARD_GRID; ++x)
        for (int y = 0; y < SHARD_GRID; ++y)
            for (int z = 0; z < SHARD_GRID; ++z) {
                GameObject* shard = GameObject::Create("Shard" + std::to_string(index), model->transform());
                shard->transform()->SetLocalPosition(glm::vec3(static_cast<float>(x) - half,
                                                               static_cast<float>(y) - half,
                                                               static_cast<float>(z) - half) *
                                                     SHARD_SPACING);
                // Sizes and turns from the shard's number: the same pieces every time.
                const float k = static_cast<float>(index);
                const float size = 0.8f + 0.35f * (0.5f + 0.5f * std::sin(k * 2.39f));
                const glm::vec3 scale(size * (1.0f + 0.25f * std::sin(k * 1.7f)),
                                      size * (1.0f - 0.2f * std::cos(k * 2.3f)), size);
                shard->transform()->SetLocalScale(scale);
                shard->transform()->SetLocalEulerAngles(glm::vec3(k * 37.0f, k * 53.0f, k * 71.0f));
                shard->AddComponent<MeshRenderer>(mesh, GameplayTemplates::BallMaterial());
                // A round body of one size whatever the chunk's scale and turn: a sphere collider
                // grows with the largest axis scale, so its radius is divided by it. Its diameter
                // (SHARD_SIZE) stays under SHARD_SPACING, so no two start inside each other.
                const float largest = std::max({scale.x, scale.y, scale.z});
                shard->AddComponent<SphereCollider>(glm::vec3(0.0f), SHARD_SIZE * 0.5f / largest);
                auto* body = shard->AddComponent<Rigidbody>();
                body->mass = SHARD_MASS;
                body->drag = 0.3f;
                ++index;
            }
    model->SetActive(false);
    return model;
}

GameObject* BuildHitParticle() {
    GameObject* root = GameObject::Create(GameplayTemplates::HIT_PARTICLE);
    static const auto material = UnlitEffectMaterial("Splash");

    // Droplets thrown up and out from the contact.
    auto* drops = root->AddComponent<ParticleSystem>();
    drops->main.durationSec = 0.1f;
    drops->main.looping = false;
    drops->main.playOnAwake = true;
    drops->main.startLifetime = FloatRange(0.25f, 0.4f);
    drops->main.startSpeed = FloatRange(0.9f, 1.8f);
    drops->main.startSize = FloatRange(0.07f, 0.12f);
    drops->main.startColor = ColorRange(Color(1.0f, 1.0f, 1.0f, 0.95f));
    drops->main.gravityModifier = 0.9f;
    drops->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    drops->main.maxParticles = 16;
    drops->emission.rateOverTime = 0.0f;
    drops->emission.bursts = {{0.0f, 10}};
    drops->shape.shapeType = ParticleSystem::ShapeType::Hemisphere;
    drops->shape.radius = 0.08f;
    drops->sizeOverLifetime.enabled = true;
    drops->sizeOverLifetime.endMultiplier = 0.3f;
    drops->material = material;

    // The flat splat left on the ring, fading out.
    GameObject* splatObject = GameObject::Create("Splat", root->transform());
    auto* splat = splatObject->AddComponent<ParticleSystem>();
    splat->main.durationSec = 0.1f;
    splat->main.looping = false;
    splat->main.playOnAwake = true;
    splat->main.startLifetime = FloatRange(0.45f);
    splat->main.startSpeed = FloatRange(0.0f);
    splat->main.startSize = FloatRange(0.7f, 0.8f);
    splat->main.startColor = ColorRange(Color(1.0f, 1.0f, 1.0f, 0.9f));
    splat->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    splat->main.maxParticles = 1;
    splat->emission.rateOverTime = 0.0f;
    splat->emission.bursts = {{0.0f, 1}};
    splat->shape.enabled = false;
    splat->sizeOverLifetime.enabled = true;
    splat->sizeOverLifetime.startMultiplier = 0.6f;
    splat->sizeOverLifetime.endMultiplier = 1.0f;
    splat->colorOverLifetime.enabled = true;
    splat->colorOverLifetime.color.SetKeys({}, {{0.0f, 1.0f}, {0.5f, 0.8f}, {1.0f, 0.0f}});
    splat->material = material;

    root->AddComponent<game::ParticleDisabler>();
    return root;
}

}  // namespace

float GameplayTemplates::BallContactY() { return RingLayout::RING_THICKNESS * 0.5f + BALL_RADIUS - STANDING_HEIGHT; }

const std::shared_ptr<Material>& GameplayTemplates::DefaultPlatformMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Platform", Color::White());
        m->SetSpecular(0.3f);
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& GameplayTemplates::ObstaclePlatformMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Obstacle", Color(0.07f, 0.07f, 0.09f, 1.0f));
        m->SetSpecular(0.8f);  // a dark sheen, so the segments read as glossy rather than holes
        return m;
    }();
    return material;
}

const std::shared_ptr<Material>& GameplayTemplates::BallMaterial() {
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Ball0", BALL_COLOR);
        m->SetSpecular(0.6f);
        return m;
    }();
    return material;
}

const std::shared_ptr<const AnimatorController>& GameplayTemplates::BallAnimator() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>("Ball");
        c->AddBool("Down");
        c->AddState("Bounce", BounceClip());
        c->AddState("Down", DownClip());
        c->SetDefaultState("Bounce");
        c->AddTransition("Bounce", "Down").WhenTrue("Down");
        c->AddTransition("Down", "Bounce").WhenFalse("Down");
        return std::shared_ptr<const AnimatorController>(std::move(c));
    }();
    return controller;
}

GameObject* GameplayTemplates::BuildBallSkin(const std::string& name, const std::shared_ptr<Material>& material) {
    GameObject* skin = GameObject::Create(name);
    skin->SetTag(BALL_TAG);
    // About 30 pixels across at 540 x 960: 24 x 16 facets keep its outline within half a pixel
    // of round at twice that size.
    static const std::shared_ptr<Mesh> mesh = MeshBuilder::UvSphere(BALL_RADIUS, 24, 16);
    // While it drives the ball sits in the slot under the ring it is smashing, which would hide it
    // from the camera above: it is drawn in front of the tower.
    skin->AddComponent<MeshRenderer>(mesh, material)->SetDrawnInFront(true);
    return skin;
}

GameObject* GameplayTemplates::BuildRing(int parts) {
    GameObject* ring = GameObject::Create("Ring" + std::to_string(parts));
    auto* platform = ring->AddComponent<game::Platform>();
    platform->standingPartMesh = PartMesh(parts, SectorFaces::SeenFromAboveOutside);
    platform->wholePartMesh = PartMesh(parts, SectorFaces::Whole);
    const float span = RingLayout::PartSpanDeg(parts);
    for (int j = 0; j < parts; ++j) {
        GameObject* part = GameObject::Create("Part" + std::to_string(j), ring->transform());
        const float start = RingLayout::PartStartDeg(j, parts);
        part->transform()->SetLocalPosition(RingLayout::Direction(start + span * 0.5f) * PART_PIVOT_NUDGE);
        part->transform()->SetLocalEulerAngles(glm::vec3(0.0f, start, 0.0f));
        part->AddComponent<MeshRenderer>(platform->standingPartMesh, DefaultPlatformMaterial());
        part->AddComponent<AnnularSectorCollider>(RingLayout::INNER_RADIUS, RingLayout::OUTER_RADIUS,
                                                  RingLayout::RING_THICKNESS, 0.0f, span);
        platform->platformParts.emplace_back(part->transform());
    }
    return ring;
}

void GameplayTemplates::Register() {
    for (int parts : {8, 10, 12})
        Templates::Register("Ring" + std::to_string(parts), [parts] { return BuildRing(parts); });
    Templates::Register(PILLAR, BuildPillar);
    Templates::Register(BALL_SKIN_0, [] { return BuildBallSkin(BALL_SKIN_0, BallMaterial()); });
    Templates::Register(HIT_PARTICLE, BuildHitParticle);
    Templates::Register(PLAYER, BuildPlayer);
    Templates::Register(SHATTERED_BALL, BuildShatteredBall);
}

}  // namespace content
