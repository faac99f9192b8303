#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

// Canvases register for their whole life rather than on enable, so a canvas built inside
// an activation batch is already known to the walk that skips it until it is active.
Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::SetReferenceResolution(glm::vec2 value) {
    if (value.x <= 0.0f || value.y <= 0.0f) {
        Log::Warning("Canvas: reference resolution must be positive; keeping " + std::to_string(reference.x) + " x " +
                     std::to_string(reference.y));
        return;
    }
    reference = value;
}

void Canvas::SetMatchWidthOrHeight(float value) { match = std::clamp(value, 0.0f, 1.0f); }

void Canvas::SetConstantScaleFactor(float value) {
    if (value > 0.0f) constantScale = value;
}

float Canvas::scaleFactor() const {
    if (mode == ScaleMode::ConstantPixelSize) return constantScale;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Blending in log space makes "half way" mean the same on a wide and a tall screen.
    const float logW = std::log2(w / reference.x);
    const float logH = std::log2(h / reference.y);
    return std::exp2(logW + (logH - logW) * match);
}

RectPlacement Canvas::Placement() const {
    const float factor = scaleFactor();
    const glm::vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const glm::vec2 size = screen / factor;
    RectPlacement p;
    p.origin = screen * 0.5f;
    p.scale = {factor, factor};
    p.local = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return p;
}

bool Canvas::IsRootCanvas() const {
    if (!isActiveAndEnabled()) return false;
    for (const Transform* t = transform()->parent(); t; t = t->parent()) {
        const Canvas* above = t->gameObject()->GetComponent<Canvas>();
        if (above && above->enabled()) return false;
    }
    return true;
}

void Canvas::CollectRootCanvases(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Registry())
        if (c->IsRootCanvas()) out.push_back(c);
    // Registry order is creation order; an insertion sort is stable (later canvases stay on top at
    // equal order) and, unlike std::stable_sort, needs no temporary buffer each frame.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        for (; j > 0 && out[j - 1]->sortingOrder() > c->sortingOrder(); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

}  // namespace engine
