#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include <GLES3/gl3.h>

namespace engine {

class Mesh;

// A mesh as uploaded: one interleaved vertex buffer (position, normal, uv, colour) and an
// index buffer behind a vertex array.
struct GlMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    std::uint64_t generation = 0;
    long long lastUsedFrame = 0;
};

// Uploads meshes on first use and again when their generation moves on, keyed by the mesh's
// id. Entries unused for a while are deleted by Sweep, which is how a freed mesh's buffers go.
class GlMeshCache {
public:
    static constexpr GLuint POSITION = 0, NORMAL = 1, UV = 2, COLOR = 3;

    GlMeshCache();
    // Null for a mesh with nothing to draw or one that fails its checks (logged once per change).
    const GlMesh* Get(const Mesh& mesh, long long frame);
    void Sweep(long long frame, long long maxIdleFrames);
    // Deletes every buffer (needs the context current).
    void ReleaseAll();
    // Drops every handle without GL calls, after the context was lost.
    void ForgetAll() { entries.clear(); }
    int size() const { return static_cast<int>(entries.size()); }

private:
    bool Upload(const Mesh& mesh, GlMesh& entry);

    std::unordered_map<std::uint64_t, GlMesh> entries;
    std::vector<float> interleaved;
};

}  // namespace engine
