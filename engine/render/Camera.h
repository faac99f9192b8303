#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/ScreenOverlay.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

// A view of the scene from its object's placement, looking along the object's forward (+Z)
// with its up (+Y) at the top of the screen and its right (+X) to the right. Perspective with
// a vertical field of view, or orthographic with a half-height. Screen points are pixels with
// the origin at the bottom left; their z is the distance in front of the camera.
class Camera : public Behaviour {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    // Joins the camera list.
    void OnEnable() override;
    // Leaves the camera list.
    void OnDisable() override;
    ~Camera() override;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    float fieldOfView() const { return fovDeg; }
    void SetFieldOfView(float degrees) { fovDeg = degrees; }
    bool orthographic() const { return isOrthographic; }
    void SetOrthographic(bool value) { isOrthographic = value; }
    float orthographicSize() const { return orthoSize; }
    void SetOrthographicSize(float halfHeight) { orthoSize = halfHeight; }
    float nearClipPlane() const { return nearPlane; }
    void SetNearClipPlane(float value) { nearPlane = value; }
    float farClipPlane() const { return farPlane; }
    void SetFarClipPlane(float value) { farPlane = value; }
    Color backgroundColor() const { return background; }
    void SetBackgroundColor(const Color& color) { background = color; }
    CameraClearFlags clearFlags() const { return clear; }
    void SetClearFlags(CameraClearFlags flags) { clear = flags; }
    // Object layers drawn by this camera, one bit per layer.
    unsigned cullingMask() const { return layerMask; }
    void SetCullingMask(unsigned mask) { layerMask = mask; }

    // A shift of the view from the object's placement, in the camera's own axes, with a roll
    // about its forward axis: effects such as a shake move what the camera shows without
    // moving its object (so whatever places the object is left alone). Zero by default.
    glm::vec3 viewShift() const { return shift; }
    float viewRollDeg() const { return rollDeg; }
    void SetViewShift(const glm::vec3& localOffset, float rollDegrees) {
        shift = localOffset;
        rollDeg = rollDegrees;
    }

    // Colour over what the camera draws, under the UI (see ScreenOverlay): the wash is a
    // flash's, the vignette a mood's, each set by its own effect. Clear by default.
    const ScreenOverlay& overlay() const { return screenOverlay; }
    void SetWash(const Color& color) { screenOverlay.wash = color; }
    void SetVignette(const ScreenOverlay::Vignette& value) { screenOverlay.vignette = value; }

    // The screen's size in pixels and width over height.
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    // World to the GL-style view space (looking along -Z), and view to clip space.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;
    glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // A ray from the camera through a screen point: origin on the near plane, unit direction.
    void ScreenPointToRay(float x, float y, glm::vec3& origin, glm::vec3& direction) const;

private:
    float fovDeg = 60.0f;
    bool isOrthographic = false;
    float orthoSize = 5.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Color background{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clear = CameraClearFlags::SolidColor;
    unsigned layerMask = ~0u;
    glm::vec3 shift{0.0f};
    float rollDeg = 0.0f;
    ScreenOverlay screenOverlay;
};

}  // namespace engine
