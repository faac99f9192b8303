/*
 * Hangs a gradient-coloured mesh in front of the camera as the scene's backdrop and returns the
 * component that holds its colours. As a child of the camera it moves along with the view.
 */
#include "content/SkyBackground.h"

#include <cmath>
#include <memory>

#include <glm/trigonometric.hpp>

#include "content/DevScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/GradientBackground.h"

namespace content {

using namespace engine;

game::GradientBackground* SkyBackground::Build(Transform* camera, const Color& bottom, const Color& top) {
    GameObject* background = GameObject::Create("Background", camera);
    // The height the camera sees at this distance: twice the distance times the tangent of half
    // the view angle. At distance 10 and 60 degrees that would be 20 * 0.577 = 11.5.
    const float height = 2.0f * DISTANCE * std::tan(glm::radians(DevScene::CAMERA_FIELD_OF_VIEW_DEG * 0.5f));
    background->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, DISTANCE));
    auto material = std::make_shared<Material>("Background", Color::White());
    material->SetUnlit(true);
    // Two percent taller than the view, so no gap shows at the top or bottom edge.
    const std::shared_ptr<Mesh> sky = game::GradientBackground::MakeMesh(height * SKY_ASPECT, height * 1.02f);
    background->AddComponent<MeshRenderer>(sky, material)->SetBackdrop(true);
    auto* gradient = background->AddComponent<game::GradientBackground>();
    // The component gets the very mesh the renderer draws, so the colours it sets are the ones
    // seen.
    gradient->backgroundMesh = sky;
    gradient->startColor = bottom;
    gradient->endColor = top;
    gradient->initOnCreate = true;
    return gradient;
}

}  // namespace content
