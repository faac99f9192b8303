#pragma once

namespace game {

// The scenes of the build: each member's name is the scene's name, its value the build index.
enum class Scenes { Init = 0, Game = 1 };

// "Init" or "Game"; the scene's name in the build.
inline const char* SceneNameOf(Scenes scene) {
    switch (scene) {
        case Scenes::Init: return "Init";
        case Scenes::Game: return "Game";
    }
    return "";
}

}  // namespace game
