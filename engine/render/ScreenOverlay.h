#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Color.h"

namespace engine {

// Colour laid over everything a camera draws, under the UI: a wash of one colour over the whole
// view (a flash), then a vignette that deepens from the middle towards the edges. The renderer
// mixes both into the world's own shaders, so neither costs a blended layer over the screen:
// the picture is the one a full-screen quad of each would give, blended in that order.
struct ScreenOverlay {
    // A colour over the whole view; its alpha is how much of it shows.
    Color wash = Color::Clear();

    // The vignette's colour, its alpha the strength at the edges. Its shape is measured in the
    // view's own coordinates, -1 to 1 across and up: a point p has the radius
    // length(p * scale + offset); the vignette shows `floor` of its strength up to radius
    // `inner` and rises smoothly to all of it at `outer`. Beyond the view (a window wider than
    // the game) it holds the value at the view's edge.
    struct Vignette {
        Color color = Color::Clear();
        float floor = 0.0f;
        float inner = 0.5f;
        float outer = 1.4f;
        glm::vec2 scale{1.0f, 1.0f};
        glm::vec2 offset{0.0f, 0.0f};
    } vignette;

    bool shown() const { return wash.a > 0.0f || vignette.color.a > 0.0f; }
    // The vignette's strength at view point p.
    float VignetteAt(glm::vec2 p) const;
    // The strength it has everywhere (its floor), and what it adds over that at p, as the alpha
    // of a second layer of its colour: the floor, then that layer, give VignetteAt(p).
    float VignetteFloor() const;
    float VignetteEdgeAt(glm::vec2 p) const;
    // What a colour under the overlay at view point p looks like.
    Color Over(const Color& under, glm::vec2 p) const;
};

}  // namespace engine
