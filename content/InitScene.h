#pragma once

namespace engine {
class Scene;
}

namespace content {

// The first scene (build index 0): the initialiser of the configuration assets, the splash
// with its logo, the scene loader with its fade panel and transition animator, and the music
// object that lives on across loads.
class InitScene {
public:
    static constexpr const char* NAME = "Init";
    static constexpr const char* MUSIC_CLIP_PATH = "Sounds/music.ogg";
    // Where the logo starts before sliding to the middle, in canvas units.
    static constexpr float LOGO_START_Y = -700.0f;

    static void Build(engine::Scene& scene);
};

}  // namespace content
