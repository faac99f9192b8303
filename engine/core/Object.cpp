/*
 * Gives each object its id and life token, and passes Destroy requests to the current Runtime's
 * queue instead of deleting here.
 */
#include "engine/core/Object.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
std::uint64_t nextInstanceId = 0;
}

// Incremented before use, so the first id is 1.
Object::Object() : life(std::make_shared<ObjectLife>()), instanceId(++nextInstanceId) { life->target = this; }

// Each Ref shares the token, which therefore outlives the object; clearing the target makes them
// read as null.
Object::~Object() { life->target = nullptr; }

void Object::Destroy(GameObject* object, float delaySec) {
    if (!object) return;
    Runtime* runtime = Runtime::Current();
    if (!runtime) {
        Log::Error("Destroy called with no runtime");
        return;
    }
    runtime->QueueDestroy(object, delaySec);
}

void Object::Destroy(Component* component) {
    if (!component) return;
    if (dynamic_cast<Transform*>(component)) {
        Log::Warning("A Transform cannot be destroyed on its own; destroy its GameObject");
        return;
    }
    if (Runtime* runtime = Runtime::Current()) runtime->QueueDestroy(component);
}

}  // namespace engine
