/*
 * Keeps the lists of raw pointers that say what is drawn; it owns none of the objects, so each
 * must be removed before it dies. Mesh renderers carry their own index for quick removal, while
 * cameras and lights are searched for and erased in order.
 */
#include "engine/render/RenderRegistry.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

template <typename T>
void AddOrdered(std::vector<T*>& list, T* item) {
    if (item && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <typename T>
void RemoveOrdered(std::vector<T*>& list, T* item) {
    std::erase(list, item);
}

}  // namespace

// Mesh renderers remember their slot, so that leaving the list is a swap with the last one.
void RenderRegistry::Add(MeshRenderer* renderer) {
    // A slot of 0 or more means already listed, so adding twice leaves one entry.
    if (!renderer || renderer->registrySlot >= 0) return;
    renderer->registrySlot = static_cast<int>(meshRenderers.size());
    meshRenderers.push_back(renderer);
}

void RenderRegistry::Remove(MeshRenderer* renderer) {
    if (!renderer || renderer->registrySlot < 0) return;
    const size_t slot = static_cast<size_t>(renderer->registrySlot);
    if (slot < meshRenderers.size() && meshRenderers[slot] == renderer) {
        meshRenderers[slot] = meshRenderers.back();
        meshRenderers[slot]->registrySlot = static_cast<int>(slot);
        meshRenderers.pop_back();
    }
    // Must come after the swap: when the renderer is itself the last entry, the swap writes its
    // old slot back into it.
    renderer->registrySlot = -1;
}

void RenderRegistry::Add(Camera* camera) { AddOrdered(cameras, camera); }
void RenderRegistry::Remove(Camera* camera) { RemoveOrdered(cameras, camera); }
void RenderRegistry::Add(Light* light) { AddOrdered(lights, light); }
void RenderRegistry::Remove(Light* light) { RemoveOrdered(lights, light); }

}  // namespace engine
