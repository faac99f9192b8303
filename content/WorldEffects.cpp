#include "content/WorldEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiKit.h"
#include "game/gameplay/CameraShake.h"
#include "game/gameplay/ImpactEffects.h"
#include "game/gameplay/LevelController.h"
#include "game/gameplay/PlayerController.h"
#include "game/gameplay/ScreenFlash.h"

namespace content {

using namespace engine;

WorldEffects::Built WorldEffects::Build(Transform* camera, game::PlayerController* ball, game::LevelController* tower,
                                        int sortingOrder) {
    Built built;
    built.shake = camera->gameObject()->AddComponent<game::CameraShake>();

    GameObject* canvasObject = GameObject::Create("WorldEffects");
    canvasObject->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
    GameObject* flashObject = UiKit::Stretched("ScreenFlash", canvasObject->transform())->gameObject();
    // Over the whole screen, under a camera cutout too, like a panel's veil.
    UiKit::AddImage(flashObject, nullptr, {.color = Color::Clear()})->SetCoversScreen(true);
    built.flash = flashObject->AddComponent<game::ScreenFlash>();

    built.impacts = canvasObject->AddComponent<game::ImpactEffects>();
    built.impacts->playerController = ball;
    built.impacts->levelController = tower;
    built.impacts->shake = built.shake;
    built.impacts->flash = built.flash;
    return built;
}

}  // namespace content
