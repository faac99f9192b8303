#pragma once

namespace engine {
class Scene;
}

namespace content {

// The Game scene (build index 1): the tower, the ball, the camera and the sky of the chosen
// level, the game flow controller, and the whole interface: main menu and HUD, settings bar
// and panel, game-over panel with the revive offer, win panel, pause menu, shop and
// special-skin offer, rate-us, thank-you, privacy and exit panels, with the coin counters.
// Every button's object has a name of its own (docs/scripting.md lists them).
class GameScene {
public:
    static constexpr const char* NAME = "Game";
    static constexpr int BUILD_INDEX = 1;
    // The canvas of the interface draws over the world and under the advert overlay.
    static constexpr int UI_SORTING_ORDER = 10;

    static void Register();
    static void Build(engine::Scene& scene);
};

}  // namespace content
