/*
 * Keeps cameras findable through RenderRegistry and converts between world space and screen
 * pixels. Both conversions go through worldToCameraMatrix, so a view shift or roll affects
 * projecting and picking alike. WorldToScreenPoint then applies projectionMatrix, while
 * ScreenToWorldPoint undoes the projection by hand from the field of view or the orthographic
 * size, and ScreenPointToRay builds on that. Matrices are rebuilt from the current state on each
 * call.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

void Camera::OnEnable() { RenderRegistry::Add(this); }
void Camera::OnDisable() { RenderRegistry::Remove(this); }
// The registry hands out raw pointers, so a camera must leave it before its memory goes.
Camera::~Camera() { RenderRegistry::Remove(this); }

Camera* Camera::main() {
    for (Camera* camera : RenderRegistry::Cameras())
        if (camera->enabled() && camera->gameObject()->CompareTag(MAIN_CAMERA_TAG)) return camera;
    return nullptr;
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }

float Camera::aspect() const {
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // The inverse of the camera's placement without scale (and with the view shift), then z
    // flipped: GL's view space looks along -Z while the camera looks along its +Z.
    glm::mat4 placement =
        glm::translate(glm::mat4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
    // The shift is applied before the roll, so it runs along the object's own axes and not the
    // rolled ones.
    if (shift != glm::vec3(0.0f) || rollDeg != 0.0f)
        placement = glm::rotate(glm::translate(placement, shift), glm::radians(rollDeg), glm::vec3(0.0f, 0.0f, 1.0f));
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(placement);
}

glm::mat4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (isOrthographic) return glm::ortho(-orthoSize * a, orthoSize * a, -orthoSize, orthoSize, nearPlane, farPlane);
    return glm::perspective(glm::radians(fovDeg), a, nearPlane, farPlane);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = projectionMatrix() * view;
    // In perspective w is the distance in front, so a point level with the camera would divide by
    // zero. Points behind keep a negative w and come out mirrored, with a negative z.
    const float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    const float ndcX = clip.x / w, ndcY = clip.y / w;
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(pixelWidth()),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(pixelHeight()), -view.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const float ndcX = w > 0 ? screen.x / w * 2.0f - 1.0f : 0.0f;
    const float ndcY = h > 0 ? screen.y / h * 2.0f - 1.0f : 0.0f;
    const float depth = screen.z;
    float halfH = orthoSize;
    // The visible half-height grows with distance: 60 degrees at depth 10 gives 10 * tan(30) =
    // 5.77.
    if (!isOrthographic) halfH = depth * std::tan(glm::radians(fovDeg) * 0.5f);
    const glm::vec4 view(ndcX * halfH * aspect(), ndcY * halfH, -depth, 1.0f);
    return glm::vec3(glm::inverse(worldToCameraMatrix()) * view);
}

void Camera::ScreenPointToRay(float x, float y, glm::vec3& origin, glm::vec3& direction) const {
    origin = ScreenToWorldPoint({x, y, nearPlane});
    const glm::vec3 farPoint = ScreenToWorldPoint({x, y, farPlane});
    direction = glm::normalize(farPoint - origin);
}

}  // namespace engine
