/*
 * Keeps a table of scene builders keyed by build index and turns load requests into calls on the
 * current Runtime. Content fills the table through Register; a load by name is first resolved to
 * an index, and the index form then checks the table and passes the request on. No scene is built
 * here: the Runtime receives the index, and BuilderOf gives access to the function. Loads need a
 * current Runtime, while registration and lookups do not.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

struct Definition {
    std::string name;
    SceneManager::Builder build;
};

// The static is constructed on first use, so a Register call made during another file's static
// initialisation still finds a live map.
std::map<int, Definition>& Registry() {
    static std::map<int, Definition> registry;
    return registry;
}

}  // namespace

void SceneManager::Register(int buildIndex, const std::string& name, Builder build) {
    // Registering an index a second time replaces both its name and its builder.
    Registry()[buildIndex] = {name, std::move(build)};
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(Registry().size()); }

int SceneManager::IndexOf(const std::string& name) {
    // The map is walked in ascending index order, so when two scenes share a name the lowest index
    // wins.
    for (const auto& [index, def] : Registry())
        if (def.name == name) return index;
    return -1;
}

std::string SceneManager::NameOf(int buildIndex) {
    auto it = Registry().find(buildIndex);
    return it == Registry().end() ? std::string() : it->second.name;
}

const SceneManager::Builder* SceneManager::BuilderOf(int buildIndex) {
    auto it = Registry().find(buildIndex);
    // The pointer leads into a map node, which stays put when other scenes are registered.
    return it == Registry().end() ? nullptr : &it->second.build;
}

bool SceneManager::LoadScene(int buildIndex) {
    Runtime* runtime = Runtime::Current();
    if (!BuilderOf(buildIndex) || !runtime) {
        Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) +
                   ": it is not in the build list");
        return false;
    }
    runtime->RequestSceneLoad(buildIndex, nullptr);
    return true;
}

bool SceneManager::LoadScene(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Cannot load scene '" + name + "': it is not in the build list");
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    Runtime* runtime = Runtime::Current();
    if (!BuilderOf(buildIndex) || !runtime) {
        Log::Error("Cannot load scene with build index " + std::to_string(buildIndex) +
                   ": it is not in the build list");
        return nullptr;
    }
    auto operation = std::make_shared<AsyncOperation>();
    // The caller and the request share this operation; LoadScene passes null in its place.
    runtime->RequestSceneLoad(buildIndex, operation);
    return operation;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        Log::Error("Cannot load scene '" + name + "': it is not in the build list");
        return nullptr;
    }
    return LoadSceneAsync(index);
}

Scene* SceneManager::GetActiveScene() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->ActiveScene() : nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    Runtime* runtime = Runtime::Current();
    if (!object || !runtime) return;
    GameObject* root = object->transform()->root()->gameObject();
    Scene* persistent = runtime->PersistentScene();
    if (root->scene() == persistent) return;
    auto& roots = root->scene()->roots;
    for (auto it = roots.begin(); it != roots.end(); ++it) {
        if (it->get() == root) {
            // Ownership leaves the slot before the erase, which would otherwise destroy the
            // object. The return that follows matters too, since the erase invalidates the
            // iterator.
            std::unique_ptr<GameObject> moving = std::move(*it);
            roots.erase(it);
            moving->SetSceneRecursive(persistent);
            persistent->roots.push_back(std::move(moving));
            return;
        }
    }
}

}  // namespace engine
