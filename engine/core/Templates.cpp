/*
 * Maps names to builder functions and makes object trees from them. The Instantiate overloads that
 * take a template go straight to Build, while the one that takes a live object first looks its
 * template up by name. Build runs the builder inside an activation batch of the current Runtime,
 * then sets name, parent and placement before closing the batch.
 */
#include "engine/core/Templates.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {

std::map<std::string, Template>& Registry() {
    static std::map<std::string, Template> registry;
    return registry;
}

// A null parent, position or rotation leaves that part as the builder made it.
GameObject* Build(const Template* source, Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
    Runtime* runtime = Runtime::Current();
    if (!source || !source->build || !runtime) {
        Log::Error("Instantiate: no template to copy");
        return nullptr;
    }
    runtime->BeginActivationBatch();
    GameObject* object = source->build();
    if (object) {
        object->SetName(object->name() + "(Clone)");
        // Parenting comes before placement: the position and rotation are world values converted
        // through the parent, so a later SetParent that keeps local values would shift the object.
        if (parent) object->transform()->SetParent(parent, false);
        if (position) object->transform()->SetPosition(*position);
        if (rotation) object->transform()->SetRotation(*rotation);
    }
    // Also reached when the builder returned null, so that Begin and End stay paired.
    runtime->EndActivationBatch();
    return object;
}

}  // namespace

void Templates::Register(const std::string& name, std::function<GameObject*()> build) {
    // The lambda owns copies of the name and builder, so neither argument has to outlive this
    // call.
    Registry()[name] = Template{name, [name, build = std::move(build)]() {
                                    GameObject* object = build();
                                    if (object) object->sourceTemplate = name;
                                    return object;
                                }};
}

const Template* Templates::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : &it->second;
}

GameObject* Templates::Instantiate(const Template* source) { return Build(source, nullptr, nullptr, nullptr); }

GameObject* Templates::Instantiate(const Template* source, Transform* parent) {
    return Build(source, parent, nullptr, nullptr);
}

GameObject* Templates::Instantiate(const Template* source, const glm::vec3& position, const glm::quat& rotation,
                                   Transform* parent) {
    return Build(source, parent, &position, &rotation);
}

GameObject* Templates::Instantiate(const GameObject* original) {
    if (!original) return nullptr;
    const Template* source = Find(original->templateName());
    if (!source) {
        Log::Error("Instantiate: '" + original->name() + "' was not made from a template and cannot be copied");
        return nullptr;
    }
    // Only world position and rotation are carried over; the rest comes from the template, and the
    // copy gets no parent.
    const glm::vec3 pos = original->transform()->position();
    const glm::quat rot = original->transform()->rotation();
    return Build(source, nullptr, &pos, &rot);
}

}  // namespace engine
