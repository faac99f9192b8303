#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A list of handlers. Handlers are removed by the same object and method they were
// added with, or by the id Add returned. Raising walks the list as it stood when the
// raise began (a handler removed meanwhile is still called, one added is not), so a
// handler may unsubscribe itself or others; this needs no copy of the list.
template <typename... Args>
class Event {
public:
    using Function = std::function<void(Args...)>;

    template <typename T>
    int Add(T* owner, void (T::*method)(Args...)) {
        return Push(owner, KeyOf(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }
    int Add(Function fn, const void* owner = nullptr) { return Push(owner, {}, std::move(fn)); }

    template <typename T>
    void Remove(T* owner, void (T::*method)(Args...)) {
        const MethodKey key = KeyOf(method);
        // Like removing a delegate: the last matching subscription goes.
        for (size_t i = handlers.size(); i-- > 0;) {
            Handler& h = *handlers[i];
            if (!h.removed && h.owner == owner && h.hasKey && h.key == key) {
                MarkRemoved(h);
                break;
            }
        }
        Compact();
    }
    void Remove(int id) {
        for (auto& h : handlers)
            if (!h->removed && h->id == id) MarkRemoved(*h);
        Compact();
    }
    void RemoveAll(const void* owner) {
        for (auto& h : handlers)
            if (!h->removed && h->owner == owner) MarkRemoved(*h);
        Compact();
    }

    // Replaces the whole list with one handler (an assignment rather than an addition).
    template <typename T>
    void Set(T* owner, void (T::*method)(Args...)) {
        Clear();
        Add(owner, method);
    }
    void Set(Function fn, const void* owner = nullptr) {
        Clear();
        Add(std::move(fn), owner);
    }
    void Clear() {
        for (auto& h : handlers)
            if (!h->removed) MarkRemoved(*h);
        Compact();
    }

    bool Empty() const {
        for (const auto& h : handlers)
            if (!h->removed) return false;
        return true;
    }
    int Count() const {
        int n = 0;
        for (const auto& h : handlers) n += h->removed ? 0 : 1;
        return n;
    }

    void Raise(Args... args) {
        const unsigned raise = ++serial;
        ++depth;
        const size_t count = handlers.size();
        for (size_t i = 0; i < count; ++i) {
            // Handlers live on the heap and are only erased at depth 0, so this pointer
            // stays valid even when the handler adds to the list or removes itself.
            Handler* h = handlers[i].get();
            if (h->addedAt >= raise) continue;
            if (h->removed && h->removedAt < raise) continue;
            h->fn(args...);
        }
        --depth;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Handler {
        int id = 0;
        const void* owner = nullptr;
        bool hasKey = false;
        MethodKey key{};
        Function fn;
        unsigned addedAt = 0;
        bool removed = false;
        unsigned removedAt = 0;
    };

    template <typename M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey));
        MethodKey key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

    int Push(const void* owner, const MethodKey& key, Function fn) {
        auto h = std::make_unique<Handler>();
        h->id = ++nextId;
        h->owner = owner;
        h->hasKey = key != MethodKey{};
        h->key = key;
        h->fn = std::move(fn);
        h->addedAt = serial;
        handlers.push_back(std::move(h));
        return nextId;
    }
    void MarkRemoved(Handler& h) {
        h.removed = true;
        h.removedAt = serial;
    }
    void Compact() {
        if (depth == 0) std::erase_if(handlers, [](const auto& h) { return h->removed; });
    }

    std::vector<std::unique_ptr<Handler>> handlers;
    unsigned serial = 0;
    int depth = 0;
    int nextId = 0;
};

}  // namespace engine
