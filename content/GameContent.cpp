#include "content/GameContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterGameContent() {
    engine::SceneManager::Register(0, "Init", [](engine::Scene&) { engine::GameObject::Create("Initialiser"); });
    engine::SceneManager::Register(1, "Game", [](engine::Scene&) { engine::GameObject::Create("Main Camera"); });
}

}  // namespace content
