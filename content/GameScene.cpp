#include "content/GameScene.h"

#include <memory>
#include <string>

#include "content/BallSkins.h"
#include "content/DevScene.h"
#include "content/GameplayTemplates.h"
#include "content/LevelBackdrop.h"
#include "content/SharedAssets.h"
#include "content/SkyBackground.h"
#include "content/TableText.h"
#include "content/ShopContent.h"
#include "content/UiArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/effects/Animator.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/CameraFollow.h"
#include "game/gameplay/GameController.h"
#include "game/gameplay/GradientBackground.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/LevelDatabase.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/PlayerHitParticle.h"
#include "game/gameplay/RingLayout.h"
#include "game/localization/ChangeLocalButton.h"
#include "game/persistence/ProjectData.h"
#include "game/services/AudioController.h"
#include "game/shop/StoreManager.h"
#include "game/ui/BackKeyDialog.h"
#include "game/ui/PauseManager.h"
#include "game/ui/PausePanel.h"
#include "game/ui/SafeArea.h"
#include "game/ui/SpriteController.h"
#include "game/ui/UIController.h"
#include "sdk/AdvertOverlay.h"
#include "tween/Tweens.h"

namespace content {

using namespace engine;
using game::RingLayout;
using Icon = UiArt::Icon;

namespace {

// The advert banner's strip at the foot of the screen, kept clear of the menu's buttons.
constexpr float BOTTOM_CLEAR = 190.0f;

const Color INK{0.17f, 0.16f, 0.3f, 1.0f};
const Color SOFT_INK{0.45f, 0.45f, 0.58f, 1.0f};
const Color CARD{1.0f, 1.0f, 1.0f, 1.0f};
const Color ACCENT{1.0f, 0.36f, 0.47f, 1.0f};
const Color GREEN{0.2f, 0.76f, 0.44f, 1.0f};
const Color ORANGE{1.0f, 0.58f, 0.16f, 1.0f};
const Color BLUE{0.26f, 0.56f, 0.98f, 1.0f};
const Color PURPLE{0.56f, 0.36f, 0.95f, 1.0f};
const Color GOLD{1.0f, 0.79f, 0.2f, 1.0f};
const Color GREY{0.6f, 0.62f, 0.72f, 1.0f};
const Color RED{0.92f, 0.3f, 0.32f, 1.0f};
const Color SHADE{0.05f, 0.04f, 0.12f, 1.0f};

// ---- building blocks ----

RectTransform* Rect(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position,
                    glm::vec2 size) {
    RectTransform* rect = RectTransform::Of(GameObject::Create(name, parent));
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

RectTransform* Centered(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size) {
    return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
}

RectTransform* Stretched(const std::string& name, Transform* parent) {
    RectTransform* rect = RectTransform::Of(GameObject::Create(name, parent));
    rect->StretchToParent();
    return rect;
}

Image* AddImage(GameObject* object, const std::shared_ptr<Sprite>& sprite, const Color& color, bool raycast = false) {
    auto* image = object->AddComponent<Image>();
    image->SetSprite(sprite);
    image->SetType(sprite && sprite->hasBorder() ? Image::Type::Sliced : Image::Type::Simple);
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

Text* AddText(GameObject* object, const std::string& content, float size, const Color& color, bool bold = true,
              const std::string& key = "") {
    auto* text = object->AddComponent<Text>();
    text->SetText(content);
    text->SetFontSize(size);
    text->SetColor(color);
    text->SetBold(bold);
    text->SetAlignment(TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetWrap(false);
    if (!key.empty()) TableText::Localize(text, key);
    return text;
}

Text* Label(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size, const std::string& content,
            float fontSize, const Color& color, const std::string& key = "") {
    return AddText(Centered(name, parent, position, size)->gameObject(), content, fontSize, color, true, key);
}

// A dark veil over the whole screen that takes every touch beneath a panel.
GameObject* Veil(const std::string& name, Transform* parent, float alpha) {
    GameObject* veil = Stretched(name, parent)->gameObject();
    Image* shade = veil->AddComponent<Image>();
    shade->SetColor(Color(SHADE.r, SHADE.g, SHADE.b, alpha));
    shade->SetCoversScreen(true);
    return veil;
}

// A white rounded card with a soft shadow under it.
Transform* Card(const std::string& name, Transform* parent, glm::vec2 position, glm::vec2 size, const Color& color = CARD) {
    RectTransform* shadow = Centered(name + "Shadow", parent, position + glm::vec2(0.0f, -14.0f), size);
    AddImage(shadow->gameObject(), UiArt::Panel(), Color(0.0f, 0.0f, 0.0f, 0.22f));
    RectTransform* card = Centered(name, parent, position, size);
    AddImage(card->gameObject(), UiArt::Panel(), color, true);
    return card->transform();
}

// A pill button with an optional icon at its left and a label.
Button* PillButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                   const Color& color, Icon icon, bool withIcon, const std::string& text, float fontSize,
                   const std::string& key = "") {
    RectTransform* rect = Rect(name, parent, anchor, {0.5f, 0.5f}, position, size);
    AddImage(rect->gameObject(), UiArt::Pill(), color, true);
    auto* button = rect->gameObject()->AddComponent<Button>();
    const float iconSize = size.y * 0.5f;
    float textOffset = 0.0f;
    if (withIcon && !text.empty()) {
        textOffset = iconSize * 0.45f;
        const float iconX = -size.x * 0.5f + size.y * 0.55f;
        AddImage(Centered(name + "Icon", rect->transform(), {iconX, 0.0f}, {iconSize, iconSize})->gameObject(),
                 UiArt::IconSprite(icon), Color::White());
    } else if (withIcon) {
        AddImage(Centered(name + "Icon", rect->transform(), {0.0f, 0.0f}, {iconSize, iconSize})->gameObject(),
                 UiArt::IconSprite(icon), Color::White());
    }
    if (!text.empty())
        Label(name + "Label", rect->transform(), {textOffset, 0.0f}, {size.x - 2.0f * textOffset - 40.0f, size.y},
              text, fontSize, Color::White(), key);
    return button;
}

// A round button showing one icon.
Button* RoundButton(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 position, float diameter,
                    const Color& color, Icon icon, const Color& iconColor = Color::White()) {
    RectTransform* rect = Rect(name, parent, anchor, {0.5f, 0.5f}, position, {diameter, diameter});
    AddImage(rect->gameObject(), UiArt::Circle(), color, true);
    auto* button = rect->gameObject()->AddComponent<Button>();
    AddImage(Centered(name + "Icon", rect->transform(), {0.0f, 0.0f}, {diameter * 0.56f, diameter * 0.56f})->gameObject(),
             UiArt::IconSprite(icon), iconColor);
    return button;
}

// A settings toggle: the button's own image is the icon (the toggles swap its picture), on a
// round backing of its parent.
Button* ToggleButton(const std::string& name, Transform* parent, glm::vec2 position, Icon icon) {
    RectTransform* backing = Rect(name + "Backing", parent, {0.5f, 0.0f}, {0.5f, 0.5f}, position, {120.0f, 120.0f});
    AddImage(backing->gameObject(), UiArt::Circle(), BLUE);
    RectTransform* rect = Stretched(name, backing->transform());
    AddImage(rect->gameObject(), UiArt::PaddedIcon(icon), Color::White(), true);
    return rect->gameObject()->AddComponent<Button>();
}

template <typename F>
void OnClick(Button* button, F&& handler) {
    button->onClick.Add(std::forward<F>(handler));
}

// Wraps a component's method in a click handler that does nothing once the component is gone.
template <typename T>
std::function<void()> Call(T* component, void (T::*method)()) {
    Ref<T> target(component);
    return [target, method] {
        if (T* t = target.Get()) (t->*method)();
    };
}

std::function<void()> SetActiveCall(GameObject* object, bool active) {
    Ref<GameObject> target(object);
    return [target, active] {
        if (GameObject* g = target.Get()) g->SetActive(active);
    };
}

// ---- the world ----

struct World {
    game::LevelController* tower = nullptr;
    game::PlayerController* ball = nullptr;
    game::CameraFollow* follow = nullptr;
    ParticleSystem* confetti = nullptr;
    GameObject* comboMeter = nullptr;
};

Transform* ChildNamed(GameObject* object, const char* name) {
    Transform* found = object->transform()->Find(name);
    if (!found) Log::Error(std::string("GameScene: '") + object->name() + "' has no child '" + name + "'");
    return found;
}

ParticleSystem* BuildConfetti(Transform* camera) {
    GameObject* object = GameObject::Create("WinConfetti", camera);
    object->transform()->SetLocalPosition(glm::vec3(0.0f, -2.2f, 4.0f));
    object->transform()->SetLocalEulerAngles(glm::vec3(-20.0f, 0.0f, 0.0f));
    auto* confetti = object->AddComponent<ParticleSystem>();
    confetti->main.durationSec = 0.2f;
    confetti->main.looping = false;
    confetti->main.playOnAwake = false;
    confetti->main.startLifetime = FloatRange(1.4f, 2.2f);
    confetti->main.startSpeed = FloatRange(3.5f, 6.0f);
    confetti->main.startSize = FloatRange(0.06f, 0.12f);
    confetti->main.startColor = ColorRange(Color(1.0f, 0.3f, 0.5f, 1.0f), Color(1.0f, 0.9f, 0.2f, 1.0f));
    confetti->main.gravityModifier = 0.7f;
    confetti->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    confetti->main.maxParticles = 120;
    confetti->emission.rateOverTime = 0.0f;
    confetti->emission.bursts = {{0.0f, 110}};
    confetti->shape.shapeType = ParticleSystem::ShapeType::Cone;
    confetti->shape.radius = 0.3f;
    auto material = std::make_shared<Material>("Confetti", Color::White());
    material->SetUnlit(true);
    material->SetTransparent(true);
    confetti->material = material;
    return confetti;
}

World BuildWorld(LevelBackdrop* backdrop, const std::shared_ptr<game::ProjectData>& projectData) {
    World world;
    GameObject* lightObject = GameObject::Create("Directional Light");
    lightObject->transform()->SetLocalEulerAngles(glm::vec3(50.0f, 205.0f, 0.0f));
    lightObject->AddComponent<Light>()->SetIntensity(0.85f);

    GameObject* tower = GameObject::Create("Tower");
    world.tower = tower->AddComponent<game::LevelController>();
    world.tower->platformsContainer = GameObject::Create("Platforms", tower->transform())->transform();
    if (GameObject* pillar = Templates::Instantiate(Templates::Find(GameplayTemplates::PILLAR), tower->transform())) {
        world.tower->pillarTransform = ChildNamed(pillar, GameplayTemplates::PILLAR_BODY);
        if (world.tower->pillarTransform)
            backdrop->pillarBody = world.tower->pillarTransform->gameObject()->GetComponent<MeshRenderer>();
    }

    // The ball: the controller, the object the descent moves, the bouncing rig inside it and
    // the shattered ball beside it (it must stay on while the ball object is switched off).
    GameObject* ballRoot = GameObject::Create("Ball");
    GameObject* mover = GameObject::Create("BallMover", ballRoot->transform());
    mover->transform()->SetPosition(RingLayout::BallPosition(0.0f));
    GameObject* player = Templates::Instantiate(Templates::Find(GameplayTemplates::PLAYER), mover->transform());
    GameObject* shattered =
        Templates::Instantiate(Templates::Find(GameplayTemplates::SHATTERED_BALL), ballRoot->transform());
    auto* ball = ballRoot->AddComponent<game::PlayerController>();
    ball->playerTransform = mover->transform();
    ball->playerDestructedModel = shattered;
    ball->projectData = projectData;
    ball->levelController = world.tower;
    if (player) {
        player->SetName(game::GameController::PLAYER_OBJECT_NAME);
        ball->playerAnimator = player->GetComponent<Animator>();
        if (Transform* trail = ChildNamed(player, GameplayTemplates::TRAIL_EFFECT))
            ball->playerTrailParticleSystem = trail->gameObject()->GetComponent<ParticleSystem>();
        if (Transform* combo = ChildNamed(player, GameplayTemplates::COMBO_TRAIL_EFFECT))
            ball->comboParticleSystem = combo->gameObject()->GetComponent<ParticleSystem>();
        if (auto* hits = player->GetComponent<game::PlayerHitParticle>()) {
            hits->playerController = ball;
            hits->levelController = world.tower;
            hits->projectData = projectData;
        }
    }
    world.ball = ball;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->SetTag(Camera::MAIN_CAMERA_TAG);
    cameraObject->transform()->SetPosition(glm::vec3(0.0f, 0.0f, RingLayout::BALL_DISTANCE + DevScene::CAMERA_DISTANCE));
    cameraObject->transform()->SetLocalEulerAngles(glm::vec3(DevScene::CAMERA_PITCH_DEG, 180.0f, 0.0f));
    cameraObject->AddComponent<Camera>()->SetFieldOfView(DevScene::CAMERA_FIELD_OF_VIEW_DEG);
    world.follow = cameraObject->AddComponent<game::CameraFollow>();
    world.follow->target = mover->transform();
    world.follow->offsetY = DevScene::CAMERA_HEIGHT;
    backdrop->gradient =
        SkyBackground::Build(cameraObject->transform(), Color(0.35f, 0.55f, 0.9f, 1.0f), Color(0.6f, 0.8f, 1.0f, 1.0f));
    world.confetti = BuildConfetti(cameraObject->transform());
    return world;
}

// ---- the interface ----

struct Interface {
    game::UIController* ui = nullptr;
    GameObject* settingBar = nullptr;
    GameObject* settingPanel = nullptr;
    GameObject* rateUsPanel = nullptr;
    GameObject* thankYouPanel = nullptr;
    GameObject* privacyPopup = nullptr;
    Button* tapToPlay = nullptr;
    Button* retry = nullptr;
    Button* next = nullptr;
    Button* reviveAds = nullptr;
    Button* reviveCoins = nullptr;
    Button* rateGreat = nullptr;
    Button* rateNoThanks = nullptr;
    Button* rateUs = nullptr;
    Button* awesome = nullptr;
    Button* share = nullptr;
    Button* terms = nullptr;
    Button* privacy = nullptr;
    Button* moreGames = nullptr;
    Button* facebook = nullptr;
    Button* update = nullptr;
    Button* settingsToggle = nullptr;
    Button* shopClose = nullptr;
    GameObject* specialSkinMenu = nullptr;
};

Text* CoinCounter(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pivot, glm::vec2 position) {
    RectTransform* bar = Rect(name, parent, anchor, pivot, position, {300.0f, 104.0f});
    AddImage(bar->gameObject(), UiArt::Pill(), Color(0.0f, 0.0f, 0.0f, 0.35f));
    AddImage(Rect(name + "Icon", bar->transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {14.0f, 0.0f}, {76.0f, 76.0f})
                 ->gameObject(),
             CoinSprite(), Color::White());
    Text* text = AddText(Rect(name + "Text", bar->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {40.0f, 0.0f},
                              {200.0f, 100.0f})->gameObject(),
                         "0", 58.0f, Color::White());
    return text;
}

void BuildHud(Interface& out, game::UIController* ui, Transform* menu) {
    // The tap-to-play layer: the whole screen is its button; the menu's buttons lie over it.
    GameObject* tapLayer = Stretched("TapToPlay", menu)->gameObject();
    ui->tapToPlayObject = tapLayer;
    GameObject* tapArea = Stretched("TapToPlayButton", tapLayer->transform())->gameObject();
    tapArea->AddComponent<Image>()->SetColor(Color::Clear());
    out.tapToPlay = tapArea->AddComponent<Button>();

    // The run's HUD at the top: pause, coins, level progress and the score.
    Transform* hud = Stretched("Hud", menu)->transform();
    Button* pause = RoundButton("PauseButton", hud, {0.0f, 1.0f}, {100.0f, -95.0f}, 130.0f,
                                Color(1.0f, 1.0f, 1.0f, 0.92f), Icon::Pause, INK);
    ui->PauseIcon = pause->gameObject();
    OnClick(pause, Call(ui, &game::UIController::_onClickPauseIcon));
    ui->StoreCoinText = CoinCounter("CoinCounter", hud, {1.0f, 1.0f}, {1.0f, 0.5f}, {-36.0f, -90.0f});

    RectTransform* progress = Rect("ProgressBar", hud, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -250.0f}, {780.0f, 120.0f});
    ui->ProgressBar = progress->gameObject();
    RectTransform* track = Centered("ProgressTrack", progress->transform(), {0.0f, 0.0f}, {560.0f, 44.0f});
    AddImage(track->gameObject(), UiArt::Pill(), Color(0.0f, 0.0f, 0.0f, 0.28f));
    RectTransform* fill = Centered("ProgressFill", progress->transform(), {0.0f, 0.0f}, {540.0f, 26.0f});
    Image* fillImage = AddImage(fill->gameObject(), nullptr, ACCENT);
    fillImage->SetType(Image::Type::Filled);
    fillImage->SetFillMethod(Image::FillMethod::Horizontal);
    fillImage->SetFillOrigin(Image::ORIGIN_LEFT);
    fillImage->SetFillAmount(0.0f);
    ui->levelProgressImage = fillImage;
    RectTransform* current = Centered("CurrentLevelCircle", progress->transform(), {-330.0f, 0.0f}, {120.0f, 120.0f});
    AddImage(current->gameObject(), UiArt::Circle(), ACCENT);
    ui->currentLevelText = Label("CurrentLevelText", current->transform(), {0.0f, 0.0f}, {120.0f, 110.0f}, "1", 56.0f,
                                 Color::White());
    RectTransform* nextCircle = Centered("NextLevelCircle", progress->transform(), {330.0f, 0.0f}, {120.0f, 120.0f});
    AddImage(nextCircle->gameObject(), UiArt::Circle(), Color::White());
    ui->nextLevelText = Label("NextLevelText", nextCircle->transform(), {0.0f, 0.0f}, {120.0f, 110.0f}, "2", 56.0f, ACCENT);

    RectTransform* scoreBox = Rect("ScoreBox", hud, {0.5f, 1.0f}, {0.5f, 0.5f}, {0.0f, -405.0f}, {340.0f, 150.0f});
    AddImage(scoreBox->gameObject(), UiArt::Pill(), Color(0.0f, 0.0f, 0.0f, 0.25f));
    ui->scoreText = Label("ScoreText", scoreBox->transform(), {0.0f, 0.0f}, {320.0f, 150.0f}, "0", 110.0f, Color::White());

    // The main menu over the tap-to-play layer: level, prompt and the buttons at the foot.
    Transform* tap = tapLayer->transform();
    RectTransform* levelRow = Centered("MenuLevel", tap, {0.0f, -160.0f}, {420.0f, 110.0f});
    AddImage(levelRow->gameObject(), UiArt::Pill(), ACCENT);
    Text* caption = Label("MenuLevelCaption", levelRow->transform(), {-60.0f, 0.0f}, {240.0f, 100.0f}, "Level ", 62.0f,
                          Color::White());
    caption->SetAlignment(TextAnchor::MiddleRight);
    TableText::Localize(caption, "hud.level", {""});
    ui->LevelNumText = Label("LevelNumText", levelRow->transform(), {150.0f, 0.0f}, {140.0f, 100.0f}, "1", 66.0f,
                             Color::White());
    ui->LevelNumText->SetAlignment(TextAnchor::MiddleLeft);
    RectTransform* promptBox = Centered("TapToPlayPrompt", tap, {0.0f, -360.0f}, {860.0f, 220.0f});
    AddImage(promptBox->gameObject(), UiArt::Pill(), Color(0.0f, 0.0f, 0.0f, 0.28f));
    Label("TapToPlayText", promptBox->transform(), {0.0f, 30.0f}, {820.0f, 110.0f}, "Tap to play", 88.0f,
          Color::White(), "hud.tap_to_play");
    Label("HoldToSmashText", promptBox->transform(), {0.0f, -58.0f}, {820.0f, 70.0f}, "Hold to smash", 48.0f,
          Color(1.0f, 1.0f, 1.0f, 0.85f), "hud.hold_to_smash");

    const glm::vec2 foot{0.5f, 0.0f};
    out.settingsToggle = RoundButton("SettingsButton", tap, foot, {-390.0f, BOTTOM_CLEAR + 85.0f}, 150.0f, BLUE,
                                     Icon::Settings);
    Button* shop = RoundButton("ShopButton", tap, foot, {-200.0f, BOTTOM_CLEAR + 85.0f}, 150.0f, PURPLE, Icon::Shop);
    OnClick(shop, [uiRef = Ref<game::UIController>(ui)] {
        if (game::UIController* u = uiRef.Get()) u->UI(false, false, false, false, true, false);
    });
    Button* add = PillButton("MainMenuAddButton", tap, foot, {225.0f, BOTTOM_CLEAR + 85.0f}, {520.0f, 150.0f}, ORANGE,
                             Icon::Video, true, "Get coins", 54.0f, "shop.get_coins");
    ui->MainMenuAddButton = add;
    OnClick(add, Call(ui, &game::UIController::GetCoin));

    // The settings bar rises over the settings button: the three toggles and the full settings.
    RectTransform* bar = Rect("SettingBar", tap, foot, {0.5f, 0.0f}, {-390.0f, BOTTOM_CLEAR + 175.0f}, {150.0f, 620.0f});
    AddImage(bar->gameObject(), UiArt::Pill(), Color(1.0f, 1.0f, 1.0f, 0.9f), true);
    out.settingBar = bar->gameObject();
    auto* toggles = ui->gameObject()->AddComponent<game::SpriteController>();
    Button* sound = ToggleButton("SoundButton", bar->transform(), {0.0f, 535.0f}, Icon::SoundOn);
    Button* music = ToggleButton("MusicButton", bar->transform(), {0.0f, 395.0f}, Icon::MusicOn);
    Button* vibration = ToggleButton("VibrationButton", bar->transform(), {0.0f, 255.0f}, Icon::VibrationOn);
    Button* more =
        RoundButton("MoreSettingsButton", bar->transform(), {0.5f, 0.0f}, {0.0f, 115.0f}, 120.0f, GREY, Icon::Plus);
    toggles->Sound = sound;
    toggles->Music = music;
    toggles->Vibration = vibration;
    toggles->soundOn = UiArt::PaddedIcon(Icon::SoundOn);
    toggles->soundOff = UiArt::PaddedIcon(Icon::SoundOff);
    toggles->musicOn = UiArt::PaddedIcon(Icon::MusicOn);
    toggles->musicOff = UiArt::PaddedIcon(Icon::MusicOff);
    toggles->vibrationOn = UiArt::PaddedIcon(Icon::VibrationOn);
    toggles->vibrationOff = UiArt::PaddedIcon(Icon::VibrationOff);
    OnClick(sound, Call(toggles, &game::SpriteController::soundSpriteChange));
    OnClick(music, Call(toggles, &game::SpriteController::MusicSpriteChange));
    OnClick(vibration, Call(toggles, &game::SpriteController::VibrationSpriteChange));
    OnClick(more, [uiRef = Ref<game::UIController>(ui)] {
        if (game::UIController* u = uiRef.Get()) u->UI(false, false, false, true, false, false);
    });
}

void BuildGameOver(Interface& out, game::UIController* ui, Transform* root) {
    GameObject* panel = Veil("GameOverPanel", root, 0.55f);
    ui->gameOverPanel = panel;

    GameObject* plain = Stretched("GameOverDefault", panel->transform())->gameObject();
    ui->defaultGameOverPanel = plain;
    Transform* card = Card("GameOverCard", plain->transform(), {0.0f, 60.0f}, {860.0f, 1020.0f});
    Label("GameOverTitle", card, {0.0f, 390.0f}, {800.0f, 130.0f}, "Game over", 96.0f, INK, "gameover.title");
    Label("GameOverScoreCaption", card, {0.0f, 250.0f}, {700.0f, 70.0f}, "Score", 52.0f, SOFT_INK, "gameover.score");
    ui->resultScoreText = Label("ResultScoreText", card, {0.0f, 130.0f}, {700.0f, 180.0f}, "0", 170.0f, ACCENT);
    Label("GameOverBestCaption", card, {0.0f, -30.0f}, {700.0f, 70.0f}, "Best score", 52.0f, SOFT_INK, "gameover.best");
    ui->bestScoreText = Label("BestScoreText", card, {0.0f, -120.0f}, {700.0f, 110.0f}, "0", 96.0f, INK);
    out.retry = PillButton("RetryButton", card, {0.5f, 0.5f}, {0.0f, -350.0f}, {620.0f, 170.0f}, GREEN, Icon::Retry,
                           true, "Try again", 64.0f, "gameover.retry");

    GameObject* revive = Veil("ReviveOffer", panel->transform(), 0.7f);
    ui->reviveGameOverPanel = revive;
    Transform* offer = Card("ReviveCard", revive->transform(), {0.0f, 60.0f}, {860.0f, 1160.0f});
    Label("ReviveTitle", offer, {0.0f, 450.0f}, {800.0f, 130.0f}, "Continue?", 100.0f, INK, "revive.title");
    RectTransform* clock = Centered("ReviveClock", offer, {0.0f, 250.0f}, {230.0f, 230.0f});
    AddImage(clock->gameObject(), UiArt::Circle(), ACCENT);
    AddImage(Centered("ReviveClockIcon", clock->transform(), {0.0f, 0.0f}, {120.0f, 120.0f})->gameObject(),
             UiArt::IconSprite(Icon::Retry), Color::White());
    Text* timer = Label("ReviveTimerText", offer, {0.0f, 80.0f}, {800.0f, 100.0f}, "Time Left: 5", 68.0f, INK);
    TableText::Localize(timer, "revive.time_left", {"5"});
    ui->reviveTimer = timer;
    out.reviveAds = PillButton("ReviveAdsButton", offer, {0.5f, 0.5f}, {0.0f, -90.0f}, {640.0f, 170.0f}, ORANGE,
                               Icon::Video, true, "Revive", 66.0f, "revive.revive");
    out.reviveCoins = PillButton("ReviveCoinsButton", offer, {0.5f, 0.5f}, {0.0f, -290.0f}, {640.0f, 170.0f}, BLUE,
                                 Icon::Play, false, "", 0.0f);
    {
        Transform* coins = out.reviveCoins->transform();
        Label("ReviveCoinsLabel", coins, {-70.0f, 0.0f}, {380.0f, 160.0f}, "Revive", 66.0f, Color::White(), "revive.revive");
        AddImage(Centered("ReviveCoinsIcon", coins, {150.0f, 0.0f}, {86.0f, 86.0f})->gameObject(), CoinSprite(),
                 Color::White());
        Label("ReviveCoinsPrice", coins, {235.0f, 0.0f}, {100.0f, 120.0f},
              std::to_string(game::GameController::REVIVE_PRICE), 62.0f, Color::White());
    }
    ui->extraLifeCoinsBtn = out.reviveCoins->gameObject();
    Button* skip = PillButton("SkipButton", offer, {0.5f, 0.5f}, {0.0f, -465.0f}, {380.0f, 120.0f}, GREY, Icon::Play,
                              false, "Skip", 54.0f, "revive.skip");
    ui->skipReviveButton = skip->gameObject();
    OnClick(skip, Call(ui, &game::UIController::SkipRevive));
}

void BuildWin(Interface& out, game::UIController* ui, Transform* root) {
    GameObject* panel = Veil("WinPanel", root, 0.35f);
    ui->winPanel = panel;
    Transform* card = Card("WinCard", panel->transform(), {0.0f, 40.0f}, {860.0f, 1120.0f});
    RectTransform* glow = Centered("WinStarGlow", card, {0.0f, 560.0f}, {300.0f, 300.0f});
    AddImage(glow->gameObject(), UiArt::Glow(), Color(1.0f, 0.85f, 0.3f, 0.9f));
    AddImage(Centered("WinStar", card, {0.0f, 560.0f}, {190.0f, 190.0f})->gameObject(), UiArt::IconSprite(Icon::Star),
             GOLD);
    Label("WinTitle", card, {0.0f, 400.0f}, {820.0f, 130.0f}, "Level complete!", 88.0f, ACCENT, "win.title");
    Label("WinScoreCaption", card, {0.0f, 280.0f}, {700.0f, 70.0f}, "Score", 52.0f, SOFT_INK, "win.score");
    ui->levelText = Label("WinScoreText", card, {0.0f, 170.0f}, {700.0f, 150.0f}, "0", 140.0f, INK);
    Label("WinRewardCaption", card, {0.0f, 40.0f}, {700.0f, 70.0f}, "Reward", 52.0f, SOFT_INK, "win.reward");
    RectTransform* reward = Centered("WinReward", card, {0.0f, -70.0f}, {520.0f, 140.0f});
    AddImage(reward->gameObject(), UiArt::Pill(), Color(1.0f, 0.93f, 0.7f, 1.0f));
    AddImage(Centered("WinRewardCoin", reward->transform(), {-150.0f, 0.0f}, {100.0f, 100.0f})->gameObject(),
             CoinSprite(), Color::White());
    ui->coinText = Label("CoinText", reward->transform(), {50.0f, 0.0f}, {300.0f, 130.0f}, "0", 100.0f,
                         Color(0.85f, 0.55f, 0.05f, 1.0f));
    Button* doubleCoins = PillButton("DoubleCoinsButton", card, {0.5f, 0.5f}, {0.0f, -250.0f}, {560.0f, 160.0f}, ORANGE,
                                     Icon::Video, true, "x2", 70.0f, "win.double");
    ui->doubleCoinButton = doubleCoins;
    OnClick(doubleCoins, Call(ui, &game::UIController::DoubleCoin));
    out.next = PillButton("NextButton", card, {0.5f, 0.5f}, {0.0f, -440.0f}, {620.0f, 170.0f}, GREEN, Icon::Play, true,
                          "Next", 70.0f, "win.next");
}

void BuildSettings(Interface& out, game::UIController* ui, Transform* root) {
    GameObject* panel = Veil("SettingsPanel", root, 0.6f);
    ui->settingPanel = panel;
    out.settingPanel = panel;
    Transform* card = Card("SettingsCard", panel->transform(), {0.0f, 40.0f}, {900.0f, 1520.0f});
    Label("SettingsTitle", card, {0.0f, 670.0f}, {700.0f, 120.0f}, "Settings", 90.0f, INK, "settings.title");
    Button* close = RoundButton("SettingsCloseButton", card, {0.5f, 0.5f}, {370.0f, 680.0f}, 110.0f, GREY, Icon::Close);
    OnClick(close, Call(ui, &game::UIController::showMainMenu));

    struct Row {
        const char* name;
        Icon icon;
        const char* text;
        const char* key;
        Color color;
        Button** slot;
    };
    Button* language = nullptr;
    Button* reset = nullptr;
    const Row rows[] = {
        {"LanguageButton", Icon::Globe, "Language", "settings.language", BLUE, &language},
        {"RateUsButton", Icon::Star, "Rate us", "settings.rate_us", GOLD, &out.rateUs},
        {"ShareButton", Icon::Share, "Share", "settings.share", GREEN, &out.share},
        {"PrivacyButton", Icon::Play, "Privacy policy", "settings.privacy_policy", PURPLE, &out.privacy},
        {"TermsButton", Icon::Play, "Terms", "settings.terms", PURPLE, &out.terms},
        {"MoreGamesButton", Icon::Gift, "More games", "settings.more_games", BLUE, &out.moreGames},
        {"FacebookButton", Icon::Share, "Share on Facebook", "settings.share_facebook", BLUE, &out.facebook},
        {"UpdateButton", Icon::Retry, "Update", "update.update", GREY, &out.update},
        {"ResetButton", Icon::Close, "Reset", "settings.reset", RED, &reset},
    };
    float y = 520.0f;
    for (const Row& row : rows) {
        *row.slot = PillButton(row.name, card, {0.5f, 0.5f}, {0.0f, y}, {760.0f, 128.0f}, row.color, row.icon, true,
                               row.text, 54.0f, row.key);
        y -= 148.0f;
    }
    // The language button cycles the locales and shows the flag of the one in use.
    if (language) {
        Transform* icon = language->transform()->Find("LanguageButtonIcon");
        auto* changer = language->gameObject()->AddComponent<game::ChangeLocalButton>();
        if (icon) changer->flagImage = icon->gameObject()->GetComponent<Image>();
        OnClick(language, Call(changer, &game::ChangeLocalButton::ChangeLanguage));
    }

    // The reset asks first.
    GameObject* confirm = Veil("ResetConfirmPanel", panel->transform(), 0.6f);
    Transform* confirmCard = Card("ResetConfirmCard", confirm->transform(), {0.0f, 0.0f}, {820.0f, 600.0f});
    Label("ResetConfirmText", confirmCard, {0.0f, 140.0f}, {760.0f, 120.0f}, "Reset all progress?", 66.0f, INK,
          "settings.reset_confirm");
    Button* yes = PillButton("ResetConfirmButton", confirmCard, {0.5f, 0.5f}, {-190.0f, -120.0f}, {340.0f, 150.0f}, RED,
                             Icon::Play, false, "Reset", 58.0f, "settings.reset");
    Button* no = PillButton("ResetCancelButton", confirmCard, {0.5f, 0.5f}, {190.0f, -120.0f}, {340.0f, 150.0f}, GREY,
                            Icon::Play, false, "Close", 58.0f, "common.close");
    OnClick(yes, Call(ui, &game::UIController::resetButton));
    OnClick(no, SetActiveCall(confirm, false));
    OnClick(reset, SetActiveCall(confirm, true));
    confirm->SetActive(false);
}

void BuildPause(game::UIController* ui, Transform* root) {
    GameObject* panel = Veil("PauseMenu", root, 0.6f);
    ui->pauseMenu = panel;
    Transform* card = Card("PauseCard", panel->transform(), {0.0f, 40.0f}, {820.0f, 720.0f});
    Label("PauseTitle", card, {0.0f, 230.0f}, {700.0f, 130.0f}, "Paused", 100.0f, INK, "pause.title");
    Button* resume = PillButton("ResumeButton", card, {0.5f, 0.5f}, {0.0f, 20.0f}, {600.0f, 170.0f}, GREEN, Icon::Play,
                                true, "Resume", 66.0f, "pause.resume");
    Button* home = PillButton("HomeButton", card, {0.5f, 0.5f}, {0.0f, -200.0f}, {600.0f, 170.0f}, BLUE, Icon::Home,
                              true, "Home", 66.0f, "pause.home");
    // The pause service's panel is this menu too: it also opens when the game goes to the
    // background, and resume releases the service.
    auto* servicePanel = ui->gameObject()->AddComponent<game::PausePanel>();
    servicePanel->pausePanel = panel;
    OnClick(resume, Call(ui, &game::UIController::_onClickResumeButton));
    OnClick(resume, Call(servicePanel, &game::PausePanel::ResumeButton));
    // Back in the run, the pause button comes back too.
    Ref<game::UIController> uiRef(ui);
    OnClick(resume, [uiRef] {
        if (game::UIController* u = uiRef.Get(); u && u->PauseIcon && u->ProgressBar && u->ProgressBar->activeSelf())
            u->PauseIcon->SetActive(true);
    });
    OnClick(home, Call(ui, &game::UIController::_onclickHomeButton));
}

GameObject* SmallDialog(const std::string& name, Transform* root, const std::string& title, const std::string& titleKey,
                        const std::string& text, const std::string& textKey, float height) {
    GameObject* panel = Veil(name, root, 0.6f);
    Transform* card = Card(name + "Card", panel->transform(), {0.0f, 0.0f}, {860.0f, height});
    Label(name + "Title", card, {0.0f, height * 0.5f - 110.0f}, {780.0f, 120.0f}, title, 84.0f, INK, titleKey);
    if (!text.empty()) {
        Text* body = Label(name + "Text", card, {0.0f, height * 0.5f - 280.0f}, {760.0f, 190.0f}, text, 52.0f, SOFT_INK,
                           textKey);
        body->SetWrap(true);
    }
    return panel;
}

void BuildDialogs(Interface& out, game::UIController* ui, Transform* root) {
    out.rateUsPanel = SmallDialog("RateUsPanel", root, "Rate us", "rate.title", "Enjoying the game?", "rate.question", 820.0f);
    Transform* rateCard = out.rateUsPanel->transform()->Find("RateUsPanelCard");
    for (int i = 0; i < 5; ++i)
        AddImage(Centered("RateStar" + std::to_string(i), rateCard, {-240.0f + 120.0f * i, 40.0f}, {105.0f, 105.0f})
                     ->gameObject(),
                 UiArt::IconSprite(Icon::Star), GOLD);
    out.rateGreat = PillButton("RateGreatButton", rateCard, {0.5f, 0.5f}, {0.0f, -140.0f}, {600.0f, 150.0f}, GREEN,
                               Icon::Star, true, "Love it!", 62.0f, "rate.great");
    out.rateNoThanks = PillButton("RateNoThanksButton", rateCard, {0.5f, 0.5f}, {0.0f, -310.0f}, {420.0f, 120.0f}, GREY,
                                  Icon::Play, false, "No thanks", 52.0f, "rate.no_thanks");

    out.thankYouPanel = SmallDialog("ThankYouPanel", root, "Thank you!", "rate.thank_you", "", "", 560.0f);
    Transform* thanksCard = out.thankYouPanel->transform()->Find("ThankYouPanelCard");
    AddImage(Centered("ThankYouStar", thanksCard, {0.0f, 20.0f}, {140.0f, 140.0f})->gameObject(),
             UiArt::IconSprite(Icon::Star), GOLD);
    out.awesome = PillButton("ThankYouAwesomeButton", thanksCard, {0.5f, 0.5f}, {0.0f, -170.0f}, {560.0f, 150.0f},
                             GREEN, Icon::Play, false, "Awesome!", 62.0f, "rate.awesome");

    out.privacyPopup = SmallDialog("PrivacyPopup", root, "Privacy", "privacy.title",
                                   "We use your data to show ads and improve the game.", "privacy.notice", 720.0f);
    Transform* privacyCard = out.privacyPopup->transform()->Find("PrivacyPopupCard");
    Button* ok = PillButton("PrivacyOkButton", privacyCard, {0.5f, 0.5f}, {0.0f, -220.0f}, {420.0f, 140.0f}, GREEN,
                            Icon::Play, false, "OK", 60.0f, "privacy.ok");
    OnClick(ok, SetActiveCall(out.privacyPopup, false));

    GameObject* exitDialog = SmallDialog("ExitDialog", root, "Quit the game?", "exit.question", "", "", 560.0f);
    Transform* exitCard = exitDialog->transform()->Find("ExitDialogCard");
    Button* yes = PillButton("ExitYesButton", exitCard, {0.5f, 0.5f}, {-190.0f, -100.0f}, {340.0f, 150.0f}, RED,
                             Icon::Play, false, "Yes", 60.0f, "exit.yes");
    Button* no = PillButton("ExitNoButton", exitCard, {0.5f, 0.5f}, {190.0f, -100.0f}, {340.0f, 150.0f}, GREY,
                            Icon::Play, false, "No", 60.0f, "exit.no");
    OnClick(yes, Call(ui, &game::UIController::_onClickYesButton));
    OnClick(no, SetActiveCall(exitDialog, false));
    exitDialog->SetActive(false);
    ui->gameObject()->AddComponent<game::BackKeyDialog>()->dialog = exitDialog;
}

void BuildShopPanels(Interface& out, game::UIController* ui, RectTransform* root) {
    // The shop keeps clear of the advert banner at the foot of the screen.
    RectTransform* area = Stretched("ShopArea", root->transform());
    area->SetSizeDelta({0.0f, -BOTTOM_CLEAR});
    area->SetAnchoredPosition({0.0f, BOTTOM_CLEAR * 0.5f});
    root = area;
    ShopObjects shop = BuildShop(root, root);
    if (!shop.storeMenu) {
        // No shop content: the shop button opens an empty panel with a way back.
        GameObject* empty = Veil("StoreMenu", root->transform(), 0.9f);
        Label("StoreMenuEmptyText", empty->transform(), {0.0f, 0.0f}, {900.0f, 120.0f}, "Shop", 80.0f, Color::White(),
              "shop.title");
        out.shopClose = RoundButton("ShopCloseButton", empty->transform(), {1.0f, 1.0f}, {-100.0f, -100.0f}, 120.0f,
                                    GREY, Icon::Close);
        ui->StoreMenu = empty;
        return;
    }
    ui->StoreMenu = shop.storeMenu;
    ui->SpecialSkinMenu = shop.specialSkinMenu;
    ui->infoTextSpecialUnlock = shop.infoTextSpecialUnlock;
    if (shop.coinText) ui->MoneyText.emplace_back(shop.coinText);
    if (shop.specialCoinText) ui->MoneyText.emplace_back(shop.specialCoinText);
    if (shop.specialSkinButton) OnClick(shop.specialSkinButton, Call(ui, &game::UIController::onSpecialSkinButton));
    out.shopClose = shop.closeButton;
    out.specialSkinMenu = shop.specialSkinMenu;
}

Interface BuildInterface(game::PlayerController* ball) {
    Interface out;
    GameObject* canvasObject = GameObject::Create("UI");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetSortingOrder(GameScene::UI_SORTING_ORDER);
    auto* ui = canvasObject->AddComponent<game::UIController>();
    ui->playerController = ball;
    out.ui = ui;

    RectTransform* safe = Stretched("SafeArea", canvasObject->transform());
    safe->gameObject()->AddComponent<game::SafeArea>();
    Transform* root = safe->transform();

    GameObject* menu = Stretched("GameMenu", root)->gameObject();
    ui->GameMenu = menu;
    BuildHud(out, ui, menu->transform());
    if (GameObject* meter = Templates::Instantiate(Templates::Find(GameplayTemplates::COMBO_METER), menu->transform())) {
        RectTransform::Of(meter)->SetAnchoredPosition({0.0f, -560.0f});
        ball->comboObject = meter;
        if (Transform* fill = ChildNamed(meter, GameplayTemplates::COMBO_FILLBAR))
            ball->comboFillbarImage = fill->gameObject()->GetComponent<Image>();
        if (Transform* warning = ChildNamed(meter, GameplayTemplates::COMBO_WARNING))
            ball->comboWarningObject = warning->gameObject();
    }
    BuildGameOver(out, ui, root);
    BuildWin(out, ui, root);
    BuildSettings(out, ui, root);
    BuildShopPanels(out, ui, safe);
    BuildPause(ui, root);
    BuildDialogs(out, ui, root);

    ui->MoneyText.insert(ui->MoneyText.begin(), ui->StoreCoinText);
    ui->coinTemplate = CreateCoinTemplate(root);
    return out;
}

void WireFlow(game::GameController* flow, const Interface& in) {
    auto replay = Call(flow, &game::GameController::ReplayLevelButton);
    OnClick(in.retry, replay);
    OnClick(in.next, replay);
    OnClick(in.reviveAds, Call(flow, &game::GameController::ReviveAdsButton));
    OnClick(in.reviveCoins, Call(flow, &game::GameController::coinsRevive));
    OnClick(in.settingsToggle, Call(flow, &game::GameController::ShowHideBar));
    OnClick(in.rateUs, Call(flow, &game::GameController::_onClickRateUs));
    OnClick(in.rateGreat, Call(flow, &game::GameController::_onClickGreat));
    OnClick(in.rateNoThanks, Call(flow, &game::GameController::_onClickNoThanks));
    OnClick(in.awesome, Call(flow, &game::GameController::_onClickAwesome));
    // After the thanks the player lands on the main menu, not on an empty screen.
    OnClick(in.awesome, Call(in.ui, &game::UIController::showMainMenu));
    OnClick(in.share, Call(flow, &game::GameController::_onClickShare));
    OnClick(in.terms, Call(flow, &game::GameController::_onClickTOC));
    OnClick(in.privacy, Call(flow, &game::GameController::_onClickPPURL));
    OnClick(in.moreGames, Call(flow, &game::GameController::_onClickAppIns));
    OnClick(in.facebook, Call(flow, &game::GameController::_onClickFbShare));
    OnClick(in.update, Call(flow, &game::GameController::_onClickUpdate));
    if (in.shopClose) {
        OnClick(in.shopClose, Call(in.ui, &game::UIController::showMainMenu));
        // Leaving the shop now and then brings up the special-skin offer.
        if (in.specialSkinMenu) OnClick(in.shopClose, Call(flow, &game::GameController::checkIfShowSpecialSkinMenu));
    }
    if (game::PlayerController* ball = flow->playerController.Get())
        OnClick(in.tapToPlay, Call(ball, &game::PlayerController::_onClickTapToStart));
}

}  // namespace

void GameScene::Register() { SceneManager::Register(BUILD_INDEX, NAME, Build); }

void GameScene::Build(Scene&) {
    tween::Tweens::Init();
    // The pause service first: the audio controller listens to it when it wakes.
    GameObject::Create("PauseManager")->AddComponent<game::PauseManager>();
    GameObject::Create("AudioController")->AddComponent<game::AudioController>();
    sdk::AdvertOverlay::Ensure();

    const std::shared_ptr<game::LevelDatabase> levels = SharedAssets::Levels();
    // Started straight into the Game scene (tests, --scene Game) the initialiser has not run.
    if (!levels->levels.empty() && !levels->levels.front().levelPlatformType) levels->Init();
    const std::shared_ptr<game::ProjectData> projectData = SharedAssets::Project();

    GameObject* backdropObject = GameObject::Create("LevelBackdrop");
    auto* backdrop = backdropObject->AddComponent<LevelBackdrop>();
    World world = BuildWorld(backdrop, projectData);
    Interface ui = BuildInterface(world.ball);

    GameObject* flowObject = GameObject::Create("GameController");
    auto* flow = flowObject->AddComponent<game::GameController>();
    flow->playerController = world.ball;
    flow->levelController = world.tower;
    flow->cameraFollow = world.follow;
    flow->uiController = ui.ui;
    flow->projectData = projectData;
    flow->levelDatabase = levels;
    flow->defaultPlatformMaterial = GameplayTemplates::DefaultPlatformMaterial();
    flow->obstaclePlatformMaterial = GameplayTemplates::ObstaclePlatformMaterial();
    flow->winParticle = world.confetti;
    flow->PrivacyPopup = ui.privacyPopup;
    flow->SettingBar = ui.settingBar;
    flow->SettingPanel = ui.settingPanel;
    flow->RateusPanel = ui.rateUsPanel;
    flow->ThankYouPanel = ui.thankYouPanel;
    flow->SpecialSkinPanel = ui.specialSkinMenu;
    flow->Balls = BallSkins::All();
    ui.thankYouPanel->SetActive(false);
    WireFlow(flow, ui);
}

}  // namespace content
