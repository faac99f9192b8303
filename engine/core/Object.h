#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared by an object and every weak reference to it; cleared when the object dies.
struct ObjectLife {
    class Object* target = nullptr;
};

class GameObject;
class Component;

// Base of scene objects and components: an id, a life token for weak references,
// and the deferred destroy that every scene thing shares.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint64_t GetInstanceID() const { return instanceId; }
    const std::shared_ptr<ObjectLife>& Life() const { return life; }

    // Marked objects are deleted at the end of the frame (see Runtime::Frame).
    bool IsMarkedForDestroy() const { return markedForDestroy; }

    static void Destroy(GameObject* object, float delaySec = 0.0f);
    static void Destroy(Component* component);

protected:
    bool markedForDestroy = false;
    friend class Runtime;
    friend class GameObject;

private:
    std::shared_ptr<ObjectLife> life;
    std::uint64_t instanceId;
};

// A weak handle: reads as null once its target has been deleted, so nothing dangles.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr(target) {
        if (target) life = static_cast<const Object*>(target)->Life();
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return (life && life->target) ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    // True when the handle once pointed at something that has since been deleted.
    bool IsGone() const { return life && !life->target; }
    void Reset() {
        life.reset();
        ptr = nullptr;
    }

private:
    std::shared_ptr<ObjectLife> life;
    T* ptr = nullptr;
};

}  // namespace engine
