/*
 * Lists a scene's roots as non-owning pointers and gets the loaded scenes from the current
 * Runtime.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : sceneName(std::move(name)), index(buildIndex) {}

// Defined here because deleting the roots needs the full GameObject type, which the header only
// declares.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) out.push_back(r.get());
    return out;
}

const std::vector<Scene*>& Scene::LoadedScenes() {
    static const std::vector<Scene*> none;
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->LoadedScenes() : none;
}

}  // namespace engine
