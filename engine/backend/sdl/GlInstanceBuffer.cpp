/*
 * Gathers instances as plain floats in memory, then sends them to one GL buffer. In a frame the
 * order is Clear, Push for each instance, Upload, then Point before each draw. The order in which
 * Push writes the floats and the offsets in Point describe the same layout and have to change
 * together.
 */
#include "engine/backend/sdl/GlInstanceBuffer.h"

#include <glm/gtc/type_ptr.hpp>

namespace engine {

void GlInstanceBuffer::Create() {
    // A second call keeps the existing buffer; after Release or Forget it makes a new one.
    if (!buffer) glGenBuffers(1, &buffer);
}

void GlInstanceBuffer::Release() {
    if (buffer) glDeleteBuffers(1, &buffer);
    buffer = 0;
}

void GlInstanceBuffer::Push(const glm::mat4& model, const glm::mat3& normalMatrix, const Color& color) {
    const float* m = glm::value_ptr(model);
    const float* n = glm::value_ptr(normalMatrix);
    staging.insert(staging.end(), m, m + 16);
    staging.insert(staging.end(), n, n + 9);
    staging.insert(staging.end(), {color.r, color.g, color.b, color.a});
}

void GlInstanceBuffer::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size() * sizeof(float)), staging.data(),
                 GL_STREAM_DRAW);
}

// The starting instance goes into the offsets because OpenGL ES 3.0 draws take no base instance.
// An instance is 29 floats, 116 bytes, so instance 2 starts at byte 232 and its colour at 232 +
// 100 = 332.
void GlInstanceBuffer::Point(size_t firstInstance) const {
    constexpr GLsizei STRIDE = FLOATS_PER_INSTANCE * sizeof(float);
    const size_t base = firstInstance * STRIDE;
    const auto at = [base](size_t floats) { return reinterpret_cast<const void*>(base + floats * sizeof(float)); };
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // An attribute holds at most four floats, so the matrix goes in by columns, at locations 4 to
    // 7. Divisor 1 advances them once per instance, not per vertex.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(MODEL + c);
        glVertexAttribPointer(MODEL + c, 4, GL_FLOAT, GL_FALSE, STRIDE, at(4 * c));
        glVertexAttribDivisor(MODEL + c, 1);
    }
    // Three-float columns packed without padding, at floats 16, 19 and 22.
    for (GLuint c = 0; c < 3; ++c) {
        glEnableVertexAttribArray(NORMAL_MATRIX + c);
        glVertexAttribPointer(NORMAL_MATRIX + c, 3, GL_FLOAT, GL_FALSE, STRIDE, at(16 + 3 * c));
        glVertexAttribDivisor(NORMAL_MATRIX + c, 1);
    }
    glEnableVertexAttribArray(COLOR);
    glVertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, STRIDE, at(25));
    glVertexAttribDivisor(COLOR, 1);
}

}  // namespace engine
