#pragma once

#include <memory>

namespace engine {
class Button;
class GameObject;
class ParticleSystem;
class RectTransform;
class Scene;
class Transform;
}  // namespace engine

namespace game {
class CameraFollow;
class GameController;
class LevelController;
class PlayerController;
class ProjectData;
class UIController;
}  // namespace game

namespace content {

class LevelBackdrop;

// The Game scene (build index 1): the tower, the ball, the camera and the sky of the chosen
// level, the game flow controller, and the whole interface: main menu and HUD, settings bar
// and panel, game-over panel with the revive offer, win panel, pause menu, shop and
// special-skin offer, rate-us, thank-you, privacy and exit panels, with the coin counters.
// Every button's object has a name of its own (docs/scripting.md lists them).
//
// The build is split by concern, a file each: GameScene.cpp (the order of the build and the
// wiring to the game flow), GameSceneWorld.cpp, GameSceneInterface.cpp (the canvas and the
// order of the panels), GameSceneHud.cpp, GameSceneReleaseHint.cpp (the one-time tip over the
// run), GameSceneMainMenu.cpp, GameSceneSettingBar.cpp, GameSceneGameOver.cpp, GameSceneWin.cpp,
// GameSceneSettings.cpp, GameScenePause.cpp, GameSceneDialogs.cpp and GameSceneShop.cpp.
class GameScene {
public:
    static constexpr const char* NAME = "Game";
    static constexpr int BUILD_INDEX = 1;
    // The canvas of the interface draws over the world and under the advert overlay.
    static constexpr int UI_SORTING_ORDER = 10;

    static void Register();
    static void Build(engine::Scene& scene);

private:
    struct World {
        game::LevelController* tower = nullptr;
        game::PlayerController* ball = nullptr;
        game::CameraFollow* follow = nullptr;
        engine::ParticleSystem* confetti = nullptr;
    };

    // What the panels made that the game flow controller is wired to.
    struct Interface {
        game::UIController* ui = nullptr;
        engine::GameObject* settingBar = nullptr;
        engine::GameObject* settingPanel = nullptr;
        engine::GameObject* rateUsPanel = nullptr;
        engine::GameObject* thankYouPanel = nullptr;
        engine::GameObject* privacyPopup = nullptr;
        engine::GameObject* specialSkinMenu = nullptr;
        engine::Button* tapToPlay = nullptr;
        engine::Button* retry = nullptr;
        engine::Button* next = nullptr;
        engine::Button* reviveAds = nullptr;
        engine::Button* reviveCoins = nullptr;
        engine::Button* rateGreat = nullptr;
        engine::Button* rateNoThanks = nullptr;
        engine::Button* rateUs = nullptr;
        engine::Button* awesome = nullptr;
        engine::Button* share = nullptr;
        engine::Button* terms = nullptr;
        engine::Button* privacy = nullptr;
        engine::Button* moreGames = nullptr;
        engine::Button* facebook = nullptr;
        engine::Button* update = nullptr;
        engine::Button* settingsToggle = nullptr;
        engine::Button* shopClose = nullptr;
    };

    static World BuildWorld(LevelBackdrop* backdrop, const std::shared_ptr<game::ProjectData>& projectData);
    static Interface BuildInterface(game::PlayerController* ball);
    // The tap-to-play layer and the run's HUD; returns the layer, which the main menu lies on.
    static engine::Transform* BuildHud(Interface& out, game::UIController* ui, engine::Transform* menu);
    static void BuildMainMenu(Interface& out, game::UIController* ui, engine::Transform* tapLayer);
    static void BuildSettingBar(Interface& out, game::UIController* ui, engine::Transform* tapLayer);
    static void BuildReleaseHint(game::PlayerController* ball, engine::Transform* menu);
    static void BuildGameOver(Interface& out, game::UIController* ui, engine::Transform* root);
    static void BuildWin(Interface& out, game::UIController* ui, engine::Transform* root);
    static void BuildSettings(Interface& out, game::UIController* ui, engine::Transform* root);
    static void BuildShop(Interface& out, game::UIController* ui, engine::RectTransform* root);
    static void BuildPause(game::UIController* ui, engine::Transform* root);
    static void BuildDialogs(Interface& out, game::UIController* ui, engine::Transform* root);
    static void WireFlow(game::GameController* flow, const Interface& in);

    // The child of a template's object that the scene hooks up; an error line when missing.
    static engine::Transform* ChildNamed(engine::GameObject* object, const char* name);
};

}  // namespace content
