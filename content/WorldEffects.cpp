/*
 * Assembles the effects of a run and connects them to each other. Build adds the shake and the
 * flash to the camera's object, makes one canvas for the pop-ups and another for the cheer, then
 * adds the impact effects and the death beat. The order matters, because the later parts copy
 * pointers that the earlier steps put into `built`. Nothing is shown yet: the pop-up labels start
 * empty, the glow is clear and the spray does not start by itself.
 */
#include "content/WorldEffects.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/GameWidgets.h"
#include "content/GameplayTemplates.h"
#include "content/TableText.h"
#include "content/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/gameplay/BallStretch.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/DeathBeat.h"
#include "game/gameplay/ImpactEffects.h"
#include "game/gameplay/ImpactPopups.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/ScreenFlash.h"

namespace content {

using namespace engine;

namespace {

// A label in a rectangle of its own, with a soft shadow a little down and to the right; drawn
// scaled, so its pops lay nothing out again.
game::ImpactPopups::Label BuildLabel(const std::string& name, Transform* parent, glm::vec2 size, float fontSize,
                                     const Color& color) {
    game::ImpactPopups::Label label;
    RectTransform* rect = UiKit::Centered(name, parent, {0.0f, 0.0f}, size);
    label.rect = rect;
    label.text =
        UiKit::Label(name + "Text", rect->transform(), {0.0f, 0.0f}, size, "", GameWidgets::Bold(fontSize, color));
    // The labels lie over the play view and must not take touches meant for what is beneath them.
    label.text->SetRaycastTarget(false);
    label.text->SetDrawnScaled(true);
    label.text->SetShadow(Color(0.05f, 0.04f, 0.12f, 0.45f), {5.0f, -7.0f});
    return label;
}

// A blob of paint lying flat (facing +y): a wobbly disc of `radius` with a few drops flung
// round it.
std::shared_ptr<Mesh> SplatMesh(float radius) {
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> triangles;
    // Adds one disc as a fan: its centre at index `first`, its rim at first + 1 to first + sides.
    // Taking `first` from the current vertex count lets several discs share the same lists.
    auto disc = [&](glm::vec3 centre, float r, int sides, float wobble) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(centre);
        for (int i = 0; i < sides; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(sides);
            // The weights 0.55, 0.3 and 0.15 add up to 1, so the edge stays within `wobble` of r
            // either way, 0.65 to 1.35 times the radius for the main blob. The sines repeat a
            // whole number of times per turn, which closes the outline without a step.
            const float edge = r * (1.0f + wobble * (0.55f * std::sin(3.0f * a + 0.5f) +
                                                     0.3f * std::sin(5.0f * a + 1.3f) + 0.15f * std::sin(9.0f * a)));
            vertices.push_back(centre + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * edge);
        }
        for (int i = 0; i < sides; ++i) {
            // Going from the centre along the rim by growing angle makes the cross product of the
            // edges point to +y, like the normals. The modulo joins the last side to the first rim
            // point.
            triangles.push_back(first);
            triangles.push_back(first + 1 + static_cast<std::uint32_t>(i));
            triangles.push_back(first + 1 + static_cast<std::uint32_t>((i + 1) % sides));
        }
    };
    disc(glm::vec3(0.0f), radius, 28, 0.35f);
    // Each row holds an angle in radians, then the drop's distance and its own radius as multiples
    // of `radius`: the first drop sits at 0.6 rad, 1.55 radii out, and is 0.17 radii from middle
    // to edge.
    const float drops[][3] = {{0.6f, 1.55f, 0.17f}, {2.2f, 1.4f, 0.12f}, {3.4f, 1.7f, 0.1f}, {4.6f, 1.45f, 0.14f}};
    for (const auto& d : drops)
        disc(glm::vec3(std::sin(d[0]), 0.0f, std::cos(d[0])) * radius * d[1], radius * d[2], 10, 0.1f);
    normals.assign(vertices.size(), glm::vec3(0.0f, 1.0f, 0.0f));
    // The blob's nominal circle maps to 0..1 and points beyond it fall outside, 1.5 radii along x
    // giving 1.25. This must read the vertices before they are moved into the mesh below.
    for (const glm::vec3& v : vertices) uvs.emplace_back(v.x / radius * 0.5f + 0.5f, v.z / radius * 0.5f + 0.5f);
    auto mesh = std::make_shared<Mesh>("Splat");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetUVs(std::move(uvs));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

// The drops the ball bursts into, thrown out and falling; their colour is set at the hit.
ParticleSystem* BuildSpray(Transform* parent) {
    GameObject* object = GameObject::Create("DeathSpray", parent);
    auto* spray = object->AddComponent<ParticleSystem>();
    spray->main.durationSec = 0.1f;
    spray->main.looping = false;
    spray->main.playOnAwake = false;
    spray->main.startLifetime = FloatRange(0.35f, 0.65f);
    spray->main.startSpeed = FloatRange(1.6f, 3.6f);
    spray->main.startSize = FloatRange(0.06f, 0.13f);
    spray->main.gravityModifier = 1.1f;
    spray->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    spray->main.maxParticles = 40;
    // The drops come from a single burst of 32 at the start, within the limit of 40.
    spray->emission.rateOverTime = 0.0f;
    spray->emission.bursts = {{0.0f, 32}};
    spray->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    spray->shape.radius = 0.12f;
    spray->sizeOverLifetime.enabled = true;
    spray->sizeOverLifetime.startMultiplier = 1.0f;
    spray->sizeOverLifetime.endMultiplier = 0.25f;
    auto material = std::make_shared<Material>("DeathSpray", Color::White());
    material->SetUnlit(true);
    material->SetTransparent(true);
    spray->material = material;
    return spray;
}

game::DeathBeat* BuildDeathBeat(const WorldEffects::Built& built, game::PlayerController* ball,
                                game::LevelController* tower, const std::shared_ptr<game::ProjectData>& projectData) {
    GameObject* object = GameObject::Create("DeathBeat");
    auto* beat = object->AddComponent<game::DeathBeat>();
    beat->playerController = ball;
    beat->levelController = tower;
    beat->shake = built.shake;
    beat->flash = built.flash;
    beat->projectData = projectData;
    beat->skinTag = GameplayTemplates::BALL_TAG;

    GameObject* splat = GameObject::Create("DeathSplat", object->transform());
    // Mesh and material are made once and shared by the splats of later builds, so a change to
    // either shows on all of them. The spray gets a new material in each build.
    static const std::shared_ptr<Mesh> mesh = SplatMesh(GameplayTemplates::BALL_RADIUS * 1.35f);
    static const std::shared_ptr<Material> material = [] {
        auto m = std::make_shared<Material>("Splat", Color::White());
        m->SetSpecular(0.55f);
        return m;
    }();
    beat->splatRenderer = splat->AddComponent<MeshRenderer>(mesh, material);
    beat->splat = splat->transform();
    beat->spray = BuildSpray(object->transform());
    return beat;
}

GameObject* BuildCanvas(const char* name, int sortingOrder) {
    GameObject* canvasObject = GameObject::Create(name);
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    return canvasObject;
}

}  // namespace

WorldEffects::Built WorldEffects::Build(Transform* camera, game::PlayerController* ball, game::LevelController* tower,
                                        const std::shared_ptr<game::ProjectData>& projectData, int sortingOrder,
                                        int cheerSortingOrder) {
    Built built;
    built.shake = camera->gameObject()->AddComponent<game::CameraShake>();

    built.flash = camera->gameObject()->AddComponent<game::ScreenFlash>();

    GameObject* canvasObject = BuildCanvas("WorldEffects", sortingOrder);

    auto* popups = canvasObject->AddComponent<game::ImpactPopups>();
    for (int i = 0; i < POPUP_LABELS; ++i)
        popups->labels.push_back(BuildLabel("Popup" + std::to_string(i), canvasObject->transform(), {540.0f, 190.0f},
                                            POPUP_FONT_SIZE, Color::White()));
    popups->canvas = canvasObject->GetComponent<Canvas>();
    popups->camera = camera->gameObject()->GetComponent<Camera>();
    // `ball` may be null: the pop-ups then get no anchor here, and the stretch lookup at the end
    // is skipped.
    if (ball) popups->anchor = ball->playerTransform;

    // The cheer, between the foot of the win panel that enters with it and the advert strip, so
    // the panel stays readable and its coins fly clear of it.
    GameObject* cheerCanvas = BuildCanvas("CheerCanvas", cheerSortingOrder);
    Transform* cheer =
        UiKit::Centered("Cheer", cheerCanvas->transform(), {0.0f, -640.0f}, {1000.0f, 240.0f})->transform();
    // Made before the label so that it is drawn behind it, and with alpha 0 so that it stays
    // invisible until its colour is changed.
    Image* glow = UiKit::AddImage(UiKit::Centered("CheerGlow", cheer, {0.0f, 0.0f}, {1100.0f, 460.0f})->gameObject(),
                                  UiArt::Glow(), {.color = Color(1.0f, 0.82f, 0.35f, 0.0f)});
    popups->cheerGlow = glow;
    popups->cheer = BuildLabel("CheerLabel", cheer, {1000.0f, 240.0f}, CHEER_FONT_SIZE, GameWidgets::GOLD);
    // Comes after BuildLabel because Localize takes the label's present font size as the upper
    // limit: 150 here, so a long translation may shrink to 90.
    TableText::Localize(popups->cheer.text.Get(), CHEER_KEY);
    built.popups = popups;

    built.impacts = canvasObject->AddComponent<game::ImpactEffects>();
    built.impacts->playerController = ball;
    built.impacts->levelController = tower;
    built.impacts->shake = built.shake;
    built.impacts->flash = built.flash;
    built.impacts->popups = popups;
    built.impacts->projectData = projectData;

    built.deathBeat = BuildDeathBeat(built, ball, tower, projectData);

    // The stretch component is looked for from the moving transform downwards; a ball that has no
    // such transform or component is left as it is.
    if (Transform* mover = ball ? ball->playerTransform.Get() : nullptr)
        if (auto* stretch = mover->gameObject()->GetComponentInChildren<game::BallStretch>(true))
            stretch->playerController = ball;
    return built;
}

}  // namespace content
