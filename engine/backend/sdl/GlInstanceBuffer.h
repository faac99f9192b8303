#pragma once

#include <cstddef>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Color.h"

namespace engine {

// Per-instance data of instanced mesh draws (model matrix, normal matrix, colour) in one
// streaming buffer, refilled every frame; the staging array keeps its capacity, so after
// warm-up filling it allocates nothing.
class GlInstanceBuffer {
public:
    // Attribute locations: the model matrix takes four, the normal matrix three.
    static constexpr GLuint MODEL = 4, NORMAL_MATRIX = 8, COLOR = 11;
    static constexpr int FLOATS_PER_INSTANCE = 16 + 9 + 4;

    void Create();
    void Release();
    void Forget() { buffer = 0; }
    void Reserve(size_t instances) { staging.reserve(instances * FLOATS_PER_INSTANCE); }

    void Clear() { staging.clear(); }
    void Push(const glm::mat4& model, const glm::mat3& normalMatrix, const Color& color);
    size_t count() const { return staging.size() / FLOATS_PER_INSTANCE; }
    // Sends the staged instances to the GPU (a fresh store, so earlier draws keep theirs).
    void Upload();
    // Points the bound vertex array's instance attributes at instances from firstInstance on.
    void Point(size_t firstInstance) const;

private:
    GLuint buffer = 0;
    std::vector<float> staging;
};

}  // namespace engine
