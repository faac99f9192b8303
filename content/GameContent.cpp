/*
 * Registers templates and scenes in a single call, so that scene builders can look templates up by
 * name when they run; no scene is built here.
 */
#include "content/GameContent.h"

#include "content/ComboContent.h"
#include "content/DevScene.h"
#include "content/GameScene.h"
#include "content/GameplayTemplates.h"
#include "content/InitScene.h"
#include "content/ShopContent.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterGameContent() {
    GameplayTemplates::Register();
    ComboContent::Register();
    RegisterShopTemplates();
    DevScene::Register();
    engine::SceneManager::Register(0, InitScene::NAME, InitScene::Build);
    GameScene::Register();
}

}  // namespace content
