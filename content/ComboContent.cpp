#include "content/ComboContent.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "content/GameWidgets.h"
#include "content/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiKit.h"
#include "game/gameplay/ComboFire.h"
#include "game/gameplay/PlayerController.h"
#include "game/ui/ComboMeterDisplay.h"

namespace content {

using namespace engine;
using glm::vec2;

namespace {

// The bar at full, in canvas units. Its art is a short piece whose round ends stay whole (one
// sprite pixel to a canvas unit) while the middle stretches to the bar's length.
constexpr float BAR_WIDTH = 592.0f;
constexpr int BAR_HEIGHT = 36;
constexpr int BAR_ART_WIDTH = 96;
constexpr float BAR_X = 40.0f;  // the bar sits right of centre, the flame badge at its left end
constexpr float BADGE_X = -300.0f;
constexpr float BADGE_SIZE = 108.0f;
constexpr int ART_PIXELS = 128;

const Color FRAME_COLOR = game::ComboMeterDisplay::FRAME;
const Color TRACK_COLOR{0.2f, 0.14f, 0.28f, 0.92f};
constexpr float WORD_SIZE = 124.0f;
const Color WORD_COLOR{1.0f, 0.87f, 0.32f, 1.0f};
const Color WORD_GLOW_COLOR{1.0f, 0.5f, 0.1f, 0.9f};
const Color WORD_SHADOW_COLOR{0.72f, 0.16f, 0.05f, 0.95f};

float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

float Smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Signed distance to a horizontal capsule of half-length `half` (centre to the end circles'
// centres) and radius `radius` around `c`.
float Capsule(vec2 p, vec2 c, float half, float radius) {
    const vec2 d = p - c;
    return glm::length(vec2(std::max(std::fabs(d.x) - half, 0.0f), d.y)) - radius;
}

std::shared_ptr<Sprite> Painted(int width, int height, const std::string& name,
                                std::function<Color(float x, float y)> colorAt, float sideBorder = 0.0f) {
    // Painted when first drawn: the meter and the fire are hidden until a run builds them up.
    auto texture = Texture2D::PaintedPicture(width, height, name, std::move(colorAt));
    auto sprite = std::make_shared<Sprite>(
        texture, SpriteRect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)}, vec2(0.5f),
        Sprite::DEFAULT_PIXELS_PER_UNIT, glm::vec4(sideBorder, 0.0f, sideBorder, 0.0f));
    sprite->SetName(name);
    return sprite;
}

// The lit bar: bright along the top, shaded towards a darker lip at the foot; the meter's
// colour tints it.
std::shared_ptr<Sprite> BarSprite() {
    static const std::shared_ptr<Sprite> sprite = Painted(
        BAR_ART_WIDTH, BAR_HEIGHT, "ComboBar",
        [](float x, float y) {
            const float r = BAR_HEIGHT * 0.5f;
            const float d = Capsule(vec2(x, y), vec2(BAR_ART_WIDTH * 0.5f, r), BAR_ART_WIDTH * 0.5f - r, r - 0.5f);
            const float v = y / BAR_HEIGHT;  // 0 at the foot, 1 at the top
            const float light = 0.7f + 0.3f * Smooth(0.0f, 0.75f, v) - 0.12f * (1.0f - Smooth(0.0f, 0.22f, v));
            return Color(light, light, light, Coverage(d));
        },
        BAR_HEIGHT * 0.5f);
    return sprite;
}

// A glint along the bar's upper half, white, laid over the tinted bar.
std::shared_ptr<Sprite> ShineSprite() {
    static const std::shared_ptr<Sprite> sprite = Painted(
        BAR_ART_WIDTH, BAR_HEIGHT, "ComboShine",
        [](float x, float y) {
            const float d = Capsule(vec2(x, y), vec2(BAR_ART_WIDTH * 0.5f, BAR_HEIGHT * 0.7f),
                                    BAR_ART_WIDTH * 0.5f - BAR_HEIGHT * 0.5f, 5.0f);
            return Color(1.0f, 1.0f, 1.0f, 0.55f * Coverage(d * 1.5f));
        },
        BAR_HEIGHT * 0.5f);
    return sprite;
}

// A flame: a round belly under a pointed tongue, with a smaller flame cut out of its heart.
float FlameDistance(vec2 p) {
    const auto tongue = [](vec2 q, float width, float height) {
        // A lens of two circles meeting at points above and below.
        const float r = (width * width + height * height) / (2.0f * width);
        const float a = glm::length(q - vec2(width - r, 0.0f)) - r;
        const float b = glm::length(q - vec2(r - width, 0.0f)) - r;
        return std::max(a, b);
    };
    const auto flame = [&](vec2 q, float size) {
        const float belly = glm::length(q - vec2(0.0f, -0.28f * size)) - 0.42f * size;
        const vec2 bent(q.x - 0.1f * size * (q.y / size + 0.3f), q.y - 0.15f * size);
        return std::min(belly, tongue(bent, 0.4f * size, 0.72f * size));
    };
    const float outer = flame(p, 1.0f);
    const float inner = flame(vec2(p.x, p.y + 0.36f) / 0.48f, 1.0f) * 0.48f;
    return std::max(outer, -inner);
}

std::shared_ptr<Sprite> FlameSprite() {
    static const std::shared_ptr<Sprite> sprite = Painted(ART_PIXELS, ART_PIXELS, "ComboFlame", [](float x, float y) {
        const vec2 p(x / ART_PIXELS * 2.0f - 1.0f, y / ART_PIXELS * 2.0f - 1.0f);
        return Color(1.0f, 1.0f, 1.0f, Coverage(FlameDistance(p * 1.08f) * ART_PIXELS * 0.5f));
    });
    return sprite;
}

Image* AddImage(const char* name, Transform* parent, glm::vec2 position, glm::vec2 size,
                const std::shared_ptr<Sprite>& sprite, const Color& color) {
    return UiKit::AddImage(UiKit::Centered(name, parent, position, size)->gameObject(), sprite, {.color = color});
}

// A part of the bar: pinned at the rail's left end, from where the display grows it.
Image* AddBarPart(const char* name, Transform* rail, const std::shared_ptr<Sprite>& sprite) {
    RectTransform* rect = UiKit::Pinned(name, rail, {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f},
                                        {static_cast<float>(BAR_HEIGHT), static_cast<float>(BAR_HEIGHT)});
    return UiKit::AddImage(rect->gameObject(), sprite, {.color = Color::Clear()});
}

GameObject* BuildComboMeter() {
    // Top centre of the HUD; hidden until a press starts a build-up. The body inside is what
    // pulses, about its centre.
    GameObject* meter = UiKit::Pinned(ComboContent::COMBO_METER, nullptr, {0.5f, 1.0f}, {0.5f, 0.5f},
                                      {0.0f, ComboContent::METER_Y}, {720.0f, 110.0f})
                            ->gameObject();
    auto* display = meter->AddComponent<game::ComboMeterDisplay>();
    RectTransform* body = UiKit::Centered(ComboContent::COMBO_BODY, meter->transform(), {0.0f, 0.0f}, {720.0f, 110.0f});
    Transform* b = body->transform();
    display->body = body;
    display->glow = AddImage("ComboGlow", b, {BAR_X, 0.0f}, {840.0f, 200.0f}, UiArt::Glow(), Color::Clear());
    Image* warning = AddImage(ComboContent::COMBO_WARNING, b, {BAR_X, 0.0f}, {650.0f, 86.0f}, UiArt::Pill(),
                              Color::Clear());
    warning->gameObject()->SetActive(false);
    display->warning = warning;
    display->frame = AddImage("ComboFrame", b, {BAR_X, 0.0f}, {624.0f, 66.0f}, UiArt::Pill(), FRAME_COLOR);
    AddImage("ComboTrack", b, {BAR_X, 0.0f}, {BAR_WIDTH + 8.0f, BAR_HEIGHT + 8.0f}, UiArt::Pill(), TRACK_COLOR);
    // The rail is the bar at full: the fill grows along it, spark and gleam ride it.
    RectTransform* rail = UiKit::Centered(ComboContent::COMBO_RAIL, b, {BAR_X, 0.0f}, {BAR_WIDTH, BAR_HEIGHT});
    Transform* r = rail->transform();
    display->fill = AddBarPart(ComboContent::COMBO_FILLBAR, r, BarSprite());
    display->shine = AddBarPart("ComboShine", r, ShineSprite());
    display->sweep = AddImage("ComboSweep", r, {0.0f, 0.0f}, {120.0f, 40.0f}, UiArt::Glow(), Color::Clear());
    display->spark = AddImage("ComboSpark", r, {0.0f, 0.0f}, {84.0f, 84.0f}, UiArt::Glow(), Color::Clear());
    display->barSize = {BAR_WIDTH, static_cast<float>(BAR_HEIGHT)};
    AddImage("ComboBadgeRim", b, {BADGE_X, 0.0f}, {BADGE_SIZE + 14.0f, BADGE_SIZE + 14.0f}, UiArt::Circle(),
             TRACK_COLOR);
    display->badge = AddImage("ComboBadge", b, {BADGE_X, 0.0f}, {BADGE_SIZE, BADGE_SIZE}, UiArt::Circle(),
                              Color::White());
    display->flame = AddImage("ComboFlame", b, {BADGE_X, 2.0f}, {72.0f, 72.0f}, FlameSprite(),
                              game::ComboMeterDisplay::FILL_WARM);
    meter->SetActive(false);
    return meter;
}

ParticleSystem* AuraSystem(const char* name, Transform* parent, const std::shared_ptr<Material>& material) {
    auto* system = GameObject::Create(name, parent)->AddComponent<ParticleSystem>();
    system->main.looping = true;
    system->main.playOnAwake = false;  // the fire's driver plays it while the combo is reached
    // The ball drives down among the shards of the rings it smashes; the fire shines over them.
    system->main.drawOnTop = true;
    system->material = material;
    return system;
}

// A shell of light: brightest where the ball's edge falls (the ball fills a little under half
// of it), thin over the ball so that its skin shows through, and soft beyond.
const std::shared_ptr<Texture2D>& AuraTexture() {
    static const std::shared_ptr<Texture2D> texture = Painted(64, 64, "FireAura", [](float x, float y) {
        const float r = glm::length(vec2(x / 64.0f * 2.0f - 1.0f, y / 64.0f * 2.0f - 1.0f));
        const float inside = 0.12f + 0.88f * Smooth(0.3f, 0.5f, r);
        return Color(1.0f, 1.0f, 1.0f, inside * (1.0f - Smooth(0.45f, 1.0f, r)));
    })->texture();
    return texture;
}

// A soft round blob, full in the middle: a lick of flame.
const std::shared_ptr<Texture2D>& FlameTexture() {
    static const std::shared_ptr<Texture2D> texture = Painted(64, 64, "FireFlame", [](float x, float y) {
        const float r = glm::length(vec2(x / 64.0f * 2.0f - 1.0f, y / 64.0f * 2.0f - 1.0f));
        return Color(1.0f, 1.0f, 1.0f, 1.0f - Smooth(0.0f, 1.0f, r));
    })->texture();
    return texture;
}

std::shared_ptr<Material> AuraMaterial(const char* name, const std::shared_ptr<Texture2D>& texture) {
    auto material = std::make_shared<Material>(name, Color::White());
    material->SetUnlit(true);
    material->SetTransparent(true);
    material->SetMainTexture(texture);
    return material;
}

// On the bouncing ball, beside whatever skin it wears: a flickering shell of light around it
// and licks of flame rising off it.
void BuildAura(Transform* player, game::ComboFire* fire) {
    GameObject* aura = GameObject::Create(ComboContent::FIRE_AURA, player);

    fire->auraGlowMaterial = AuraMaterial("FireAuraGlow", AuraTexture());
    ParticleSystem* glow = AuraSystem("FireGlow", aura->transform(), fire->auraGlowMaterial);
    glow->main.startLifetime = FloatRange(0.16f, 0.26f);
    glow->main.startSpeed = FloatRange(0.0f);
    glow->main.startSize = FloatRange(0.8f, 1.05f);
    glow->main.startColor = ColorRange(Color(1.0f, 0.82f, 0.45f, 0.8f), Color(1.0f, 0.5f, 0.16f, 0.7f));
    glow->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    glow->main.maxParticles = 16;
    glow->emission.rateOverTime = 45.0f;
    glow->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    glow->shape.radius = 0.03f;
    glow->sizeOverLifetime.enabled = true;
    glow->sizeOverLifetime.startMultiplier = 0.85f;
    glow->sizeOverLifetime.endMultiplier = 1.1f;
    glow->colorOverLifetime.enabled = true;
    glow->colorOverLifetime.color.SetKeys({}, {{0.0f, 0.0f}, {0.3f, 1.0f}, {1.0f, 0.0f}});

    static const std::shared_ptr<Material> flameMaterial = AuraMaterial("FireAuraFlames", FlameTexture());
    ParticleSystem* flames = AuraSystem("FireFlames", aura->transform(), flameMaterial);
    flames->main.startLifetime = FloatRange(0.2f, 0.34f);
    flames->main.startSpeed = FloatRange(0.3f, 0.9f);
    flames->main.startSize = FloatRange(0.34f, 0.55f);
    flames->main.startColor = ColorRange(Color(1.0f, 0.95f, 0.6f, 0.95f), Color(1.0f, 0.72f, 0.25f, 0.9f));
    flames->main.gravityModifier = -0.9f;
    flames->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    flames->main.maxParticles = 64;
    flames->emission.rateOverTime = 150.0f;
    flames->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    flames->shape.radius = 0.16f;
    flames->sizeOverLifetime.enabled = true;
    flames->sizeOverLifetime.startMultiplier = 1.0f;
    flames->sizeOverLifetime.endMultiplier = 0.25f;
    flames->colorOverLifetime.enabled = true;
    flames->colorOverLifetime.color.SetKeys(
        {{0.0f, Color::White()}, {0.45f, Color(1.0f, 0.52f, 0.16f)}, {1.0f, Color(0.8f, 0.14f, 0.05f)}},
        {{0.0f, 1.0f}, {0.6f, 0.8f}, {1.0f, 0.0f}});

    // A white-hot sheen over the ball's middle.
    ParticleSystem* core = AuraSystem("FireCore", aura->transform(), flameMaterial);
    core->main.startLifetime = FloatRange(0.1f, 0.16f);
    core->main.startSpeed = FloatRange(0.0f);
    core->main.startSize = FloatRange(0.3f, 0.38f);
    core->main.startColor = ColorRange(Color(1.0f, 0.98f, 0.88f, 0.3f), Color(1.0f, 0.9f, 0.6f, 0.22f));
    core->main.simulationSpace = ParticleSystem::SimulationSpace::Local;
    core->main.maxParticles = 8;
    core->emission.rateOverTime = 30.0f;
    core->shape.shapeType = ParticleSystem::ShapeType::Sphere;
    core->shape.radius = 0.01f;

    fire->auraGlow = glow;
    fire->auraFlames = flames;
    fire->auraCore = core;
}

void BuildWord(Transform* hud, game::ComboFire* fire) {
    // Narrow enough that the pop, past full size for a moment, stays on the screen.
    constexpr glm::vec2 SIZE{860.0f, 170.0f};
    RectTransform* word = UiKit::Pinned(ComboContent::FIRE_WORD, hud, {0.5f, 1.0f}, {0.5f, 0.5f},
                                        {0.0f, ComboContent::WORD_Y}, SIZE);
    using W = GameWidgets;
    fire->wordGlow = AddImage("FireWordGlow", word->transform(), {0.0f, 0.0f}, {1000.0f, 260.0f}, UiArt::Glow(),
                              WORD_GLOW_COLOR);
    Text* shadow = W::Label("FireWordShadow", word->transform(), {0.0f, -9.0f}, SIZE, "On fire!", WORD_SIZE,
                            WORD_SHADOW_COLOR, "hud.fire");
    Text* face = W::Label("FireWordText", word->transform(), {0.0f, 0.0f}, SIZE, "On fire!", WORD_SIZE, WORD_COLOR,
                          "hud.fire");
    // A longer word in another language shrinks to the width, face and shadow alike.
    for (Text* text : {shadow, face}) text->SetFitting(WORD_SIZE, WORD_SIZE * 0.6f, false, false);
    fire->wordShadow = shadow;
    fire->wordFace = face;
    fire->word = word;
}

}  // namespace

void ComboContent::Register() { Templates::Register(COMBO_METER, BuildComboMeter); }

void ComboContent::Build(game::PlayerController* ball, Transform* hud) {
    GameObject* meter = Templates::Instantiate(Templates::Find(COMBO_METER), hud);
    if (meter) {
        ball->comboObject = meter;
        const std::string body = std::string(COMBO_BODY) + "/";
        const std::string rail = body + COMBO_RAIL + "/";
        if (Transform* fill = meter->transform()->Find(rail + COMBO_FILLBAR))
            ball->comboFillbarImage = fill->gameObject()->GetComponent<Image>();
        if (Transform* warning = meter->transform()->Find(body + COMBO_WARNING))
            ball->comboWarningObject = warning->gameObject();
        if (auto* display = meter->GetComponent<game::ComboMeterDisplay>()) display->playerController = ball;
    }

    auto* fire = ball->gameObject()->AddComponent<game::ComboFire>();
    fire->playerController = ball;
    fire->projectData = ball->projectData;
    // The bouncing ball is the animator's object: the aura bounces and squashes with it.
    if (Animator* rig = ball->playerAnimator.Get())
        BuildAura(rig->transform(), fire);
    else
        Log::Error("ComboContent: the ball has no bouncing rig to put the fire aura on");
    BuildWord(hud, fire);
}

}  // namespace content
