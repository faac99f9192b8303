#include "content/GameContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "content/DevScene.h"
#include "content/GameplayTemplates.h"
#include "content/InitScene.h"
#include "game/services/AudioController.h"
#include "game/ui/PauseManager.h"

namespace content {

void RegisterGameContent() {
    GameplayTemplates::Register();
    DevScene::Register();
    engine::SceneManager::Register(0, InitScene::NAME, InitScene::Build);
    engine::SceneManager::Register(1, "Game", [](engine::Scene&) {
        engine::GameObject::Create("Main Camera");
        // The pause service first: the audio controller listens to it when it wakes.
        engine::GameObject::Create("PauseManager")->AddComponent<game::PauseManager>();
        engine::GameObject::Create("AudioController")->AddComponent<game::AudioController>();
    });
}

}  // namespace content
