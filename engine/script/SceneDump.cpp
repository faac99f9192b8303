/*
 * Turns live engine state into JSON strings. SceneJson goes through the root objects of the loaded
 * scenes and AddObject recurses down their transforms, so the whole hierarchy ends up in one flat
 * array where the path tells who is whose child. PrefsJson copies the stored preferences into one
 * object keyed by preference name.
 */
#include "engine/script/SceneDump.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

void AddObject(GameObject* g, const std::string& parentPath, Json& objects) {
    const std::string path = parentPath.empty() ? g->name() : parentPath + "/" + g->name();
    const glm::vec3 p = g->transform()->position();
    Json components = Json::array();
    for (const auto& c : g->Components()) components.push_back(c->ClassName());
    Json object{{"name", g->name()},
                {"path", path},
                {"tag", g->tag()},
                {"activeSelf", g->activeSelf()},
                {"activeInHierarchy", g->activeInHierarchy()},
                {"position", {p.x, p.y, p.z}},
                {"components", components}};
    // A text as shown, and whether it fits (null until it has been laid out, i.e. drawn).
    if (const Text* text = g->GetComponent<Text>()) {
        const bool laidOut = text->layoutCount() > 0;
        // Before the first layout there is no shown text to report, so the raw string goes out
        // instead.
        object["text"] = laidOut ? text->shownText() : text->text();
        object["fits"] = laidOut ? Json(text->lastLayout().fits) : Json(nullptr);
    }
    // Pushed before the recursion, so a parent comes ahead of its descendants, depth first.
    objects.push_back(std::move(object));
    for (int i = 0; i < g->transform()->childCount(); ++i)
        AddObject(g->transform()->GetChild(i)->gameObject(), path, objects);
}

}  // namespace

std::string SceneDump::SceneJson() {
    Json scenes = Json::array();
    Json objects = Json::array();
    for (Scene* scene : Scene::LoadedScenes()) {
        scenes.push_back(scene->name());
        for (GameObject* root : scene->GetRootGameObjects()) AddObject(root, "", objects);
    }
    // An indent of -1 keeps the output on one line, and the replace handler turns invalid UTF-8
    // into U+FFFD where the default would throw.
    return Json{{"scenes", scenes}, {"objects", objects}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string SceneDump::PrefsJson() {
    // Made an object up front, so having no entries gives {} and not null.
    Json prefs = Json::object();
    for (const PlayerPrefs::Entry& e : PlayerPrefs::AllEntries()) {
        switch (e.kind) {
            case PlayerPrefs::Kind::Int: prefs[e.key] = e.intValue; break;
            case PlayerPrefs::Kind::Float: prefs[e.key] = e.floatValue; break;
            case PlayerPrefs::Kind::String: prefs[e.key] = e.stringValue; break;
        }
    }
    return Json{{"prefs", prefs}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
