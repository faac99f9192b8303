#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncOperation;
class GameObject;
class Scene;

// Scenes in the build list, by index and name. Content registers a builder per scene;
// a load replaces every loaded scene except the persistent one at the end of the frame.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    static void Register(int buildIndex, const std::string& name, Builder build);
    static int sceneCountInBuildSettings();
    // -1 / empty when unknown.
    static int IndexOf(const std::string& name);
    static std::string NameOf(int buildIndex);

    // An unknown scene: one error line and no load; returns false.
    static bool LoadScene(int buildIndex);
    static bool LoadScene(const std::string& name);
    // Loads over the next frames; holds at 0.9 while allowSceneActivation is false. Null when unknown.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    static Scene* GetActiveScene();
    // Moves the object's root into the persistent scene, which no load unloads.
    static void DontDestroyOnLoad(GameObject* object);

    // For the runtime.
    static const Builder* BuilderOf(int buildIndex);
};

}  // namespace engine
