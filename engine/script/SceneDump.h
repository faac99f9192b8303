#pragma once

#include <string>

namespace engine {

// One-line JSON views of the running game for scripts, tests and bug reports.
class SceneDump {
public:
    // {"scenes":[...],"objects":[{"name","path","tag","activeSelf","activeInHierarchy",
    //  "position":[x,y,z],"components":[class names]}]}: every object of every loaded scene.
    static std::string SceneJson();
    // {"prefs":{key: value}}
    static std::string PrefsJson();
};

}  // namespace engine
