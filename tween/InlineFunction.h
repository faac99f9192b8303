#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

namespace tween {

template <typename Signature, std::size_t CAPACITY = 48>
class InlineFunction;

// A move-only callable kept inside the object itself: tween slots hold their completions
// and setters in these, so starting and ending tweens never allocates. A callable whose
// captures do not fit fails to compile; capture a pointer or an id instead.
template <typename R, typename... Args, std::size_t CAPACITY>
class InlineFunction<R(Args...), CAPACITY> {
public:
    InlineFunction() = default;
    InlineFunction(std::nullptr_t) {}

    template <typename F, typename Stored = std::decay_t<F>,
              typename = std::enable_if_t<!std::is_same_v<Stored, InlineFunction> &&
                                          std::is_invocable_r_v<R, Stored&, Args...>>>
    InlineFunction(F&& callable) {
        static_assert(sizeof(Stored) <= CAPACITY, "callable too large for a tween: capture less");
        static_assert(alignof(Stored) <= alignof(std::max_align_t), "over-aligned callable");
        static_assert(std::is_nothrow_move_constructible_v<Stored>, "callable must move without throwing");
        // An empty std::function or a null function pointer stays an empty callback.
        if constexpr (std::is_constructible_v<bool, const Stored&>) {
            if (!static_cast<bool>(callable)) return;
        }
        ::new (static_cast<void*>(storage)) Stored(std::forward<F>(callable));
        ops = &OPS<Stored>;
    }

    InlineFunction(InlineFunction&& other) noexcept { MoveFrom(other); }
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    ~InlineFunction() { Reset(); }

    explicit operator bool() const { return ops != nullptr; }

    R operator()(Args... args) { return ops->invoke(storage, std::forward<Args>(args)...); }

    void Reset() {
        if (!ops) return;
        ops->destroy(storage);
        ops = nullptr;
    }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*moveTo)(void* from, void* to);
        void (*destroy)(void*);
    };
    template <typename T>
    static constexpr Ops OPS = {
        [](void* self, Args&&... args) -> R { return (*static_cast<T*>(self))(std::forward<Args>(args)...); },
        [](void* from, void* to) {
            ::new (to) T(std::move(*static_cast<T*>(from)));
            static_cast<T*>(from)->~T();
        },
        [](void* self) { static_cast<T*>(self)->~T(); },
    };

    void MoveFrom(InlineFunction& other) {
        if (!other.ops) return;
        other.ops->moveTo(other.storage, storage);
        ops = other.ops;
        other.ops = nullptr;
    }

    alignas(std::max_align_t) unsigned char storage[CAPACITY];
    const Ops* ops = nullptr;
};

}  // namespace tween
