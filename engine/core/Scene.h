#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// A loaded scene owns its root objects. Build index -1 marks scenes that are not in the
// build list: the start-up scratch scene and the persistent scene of objects kept across loads.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    bool isLoaded() const { return loaded; }
    int rootCount() const { return static_cast<int>(roots.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

    // Every loaded scene, the active one first, the persistent one last.
    static const std::vector<Scene*>& LoadedScenes();

private:
    friend class GameObject;
    friend class Runtime;
    friend class SceneManager;

    std::string sceneName;
    int index;
    bool loaded = true;
    std::vector<std::unique_ptr<GameObject>> roots;
};

}  // namespace engine
