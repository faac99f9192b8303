#pragma once

#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;

// What there is to draw: every enabled mesh renderer, camera and light, in lists the renderer
// walks each frame without allocating. Components join when they are enabled and leave when
// disabled or deleted. Cameras and lights keep the order they were enabled in; mesh renderers
// do not (the renderer sorts them anyway).
class RenderRegistry {
public:
    static const std::vector<MeshRenderer*>& MeshRenderers() { return meshRenderers; }
    static const std::vector<Camera*>& Cameras() { return cameras; }
    static const std::vector<Light*>& Lights() { return lights; }

    static void Add(MeshRenderer* renderer);
    static void Remove(MeshRenderer* renderer);
    static void Add(Camera* camera);
    static void Remove(Camera* camera);
    static void Add(Light* light);
    static void Remove(Light* light);

private:
    static inline std::vector<MeshRenderer*> meshRenderers;
    static inline std::vector<Camera*> cameras;
    static inline std::vector<Light*> lights;
};

}  // namespace engine
