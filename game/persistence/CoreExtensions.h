#pragma once

#include <cassert>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"

namespace game {

// Small helpers several subsystems share.
class CoreExtensions {
public:
    // A uniformly random element; callers only pass non-empty arrays.
    template <typename T>
    static const T& GetRandomItem(const std::vector<T>& items) {
        assert(!items.empty());
        return items[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(items.size())))];
    }

    // The colour with alpha = alpha / 255.
    static engine::Color SetAlpha(engine::Color color, int alpha) {
        color.a = static_cast<float>(alpha) / 255.0f;
        return color;
    }

    template <typename T>
    static bool IsNullOrEmpty(const std::vector<T>* list) {
        return list == nullptr || list->empty();
    }
};

}  // namespace game
