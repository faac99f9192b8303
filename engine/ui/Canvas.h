#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The root of a screen-space overlay UI. Its rectangle is the whole screen, measured in
// canvas units: with ScaleWithScreenSize one unit is scaleFactor() pixels, chosen so the
// reference resolution (1080 x 1920) fits the screen, matching its width (match 0), its
// height (match 1) or a blend between them in log space. Canvases draw in ascending
// sortingOrder; at equal order the one created later is on top. A Canvas below another
// canvas is treated as a plain rectangle of its parent canvas.
class Canvas : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    Canvas();
    ~Canvas() override;

    int sortingOrder() const { return order; }
    void SetSortingOrder(int value) { order = value; }
    ScaleMode scaleMode() const { return mode; }
    void SetScaleMode(ScaleMode value) { mode = value; }
    glm::vec2 referenceResolution() const { return reference; }
    void SetReferenceResolution(glm::vec2 value);
    float matchWidthOrHeight() const { return match; }
    void SetMatchWidthOrHeight(float value);
    // Pixels per canvas unit in ConstantPixelSize mode.
    void SetConstantScaleFactor(float value);

    // Pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    // The canvas's own placement: the whole screen, pivot at its centre.
    RectPlacement Placement() const;
    // A root canvas is active, enabled and has no enabled canvas above it.
    bool IsRootCanvas() const;

    // Every Canvas that exists, in creation order.
    static const std::vector<Canvas*>& All();
    // Root canvases in drawing order (lowest sortingOrder first) into `out`, reusing its capacity.
    static void CollectRootCanvases(std::vector<Canvas*>& out);

    static constexpr float REFERENCE_WIDTH = 1080.0f;
    static constexpr float REFERENCE_HEIGHT = 1920.0f;

private:
    int order = 0;
    ScaleMode mode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 reference{REFERENCE_WIDTH, REFERENCE_HEIGHT};
    float match = 0.0f;
    float constantScale = 1.0f;
};

}  // namespace engine
