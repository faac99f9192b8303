/*
 * Keeps a GPU copy of each mesh drawn, found by mesh id and refreshed when the mesh's generation
 * changes. Get stamps the entry with the frame and calls Upload when the copy is out of date;
 * Sweep later uses that stamp to delete entries left idle. Upload packs the vertex arrays into one
 * scratch array, reused between meshes. Uploading and deleting call GL, so the context has to be
 * current on the calling thread.
 */
#include "engine/backend/sdl/GlMeshCache.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Position 3, normal 3, texture coordinates 2 and colour 4: 48 bytes a vertex.
constexpr int FLOATS_PER_VERTEX = 12;
}

GlMeshCache::GlMeshCache() { entries.reserve(256); }

// Returns nullptr when there is nothing to draw. The pointer leads into the cache, so it must not
// be used after a Sweep or ReleaseAll that drops the entry.
const GlMesh* GlMeshCache::Get(const Mesh& mesh, long long frame) {
    auto it = entries.find(mesh.id());
    if (it == entries.end()) {
        it = entries.emplace(mesh.id(), GlMesh{}).first;
        // 0 stands for never uploaded, so a mesh needs another generation to get its first upload.
        it->second.generation = 0;
    }
    GlMesh& entry = it->second;
    entry.lastUsedFrame = frame;
    if (entry.generation != mesh.generation()) {
        // Recorded before the upload, so a broken mesh is tried and logged once per generation,
        // not every frame.
        entry.generation = mesh.generation();
        // Hides the geometry of an earlier generation that the buffers may still hold.
        if (!Upload(mesh, entry)) entry.indexCount = 0;
    }
    return entry.indexCount > 0 ? &entry : nullptr;
}

bool GlMeshCache::Upload(const Mesh& mesh, GlMesh& entry) {
    std::string why;
    if (!mesh.IsValid(&why)) {
        Log::Error("GlRenderer: mesh '" + mesh.name() + "' not drawn: " + why);
        return false;
    }
    // A mesh without triangles is no error: nothing is logged and no GL object is made.
    if (mesh.triangles().empty()) return false;

    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    const auto& c = mesh.colors();
    interleaved.resize(p.size() * FLOATS_PER_VERTEX);
    for (size_t i = 0; i < p.size(); ++i) {
        float* v = interleaved.data() + i * FLOATS_PER_VERTEX;
        v[0] = p[i].x, v[1] = p[i].y, v[2] = p[i].z;
        // Missing arrays get defaults, so one layout serves all meshes: normal straight up,
        // texture coordinates 0, colour white. An array that is present is read at every vertex
        // index.
        if (!n.empty())
            v[3] = n[i].x, v[4] = n[i].y, v[5] = n[i].z;
        else
            v[3] = 0.0f, v[4] = 1.0f, v[5] = 0.0f;
        if (!uv.empty())
            v[6] = uv[i].x, v[7] = uv[i].y;
        else
            v[6] = v[7] = 0.0f;
        if (!c.empty())
            v[8] = c[i].r, v[9] = c[i].g, v[10] = c[i].b, v[11] = c[i].a;
        else
            v[8] = v[9] = v[10] = v[11] = 1.0f;
    }

    if (!entry.vao) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vbo);
        glGenBuffers(1, &entry.ibo);
        // The vertex array records the attribute layout and the index buffer, so this setup is
        // needed only once per entry.
        glBindVertexArray(entry.vao);
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.ibo);
        const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
        glEnableVertexAttribArray(POSITION);
        glVertexAttribPointer(POSITION, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
        glEnableVertexAttribArray(NORMAL);
        glVertexAttribPointer(NORMAL, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(UV);
        glVertexAttribPointer(UV, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
        glEnableVertexAttribArray(COLOR);
        glVertexAttribPointer(COLOR, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
    } else {
        glBindVertexArray(entry.vao);
        // The array buffer binding is not part of the vertex array and has to be made again; the
        // index buffer comes back with it.
        glBindBuffer(GL_ARRAY_BUFFER, entry.vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(std::uint32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    return true;
}

namespace {
// An entry whose first upload failed has no GL objects, hence the checks.
void Delete(GlMesh& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
}
}  // namespace

// With maxIdleFrames 10, an entry last used in frame 90 survives frame 100 and goes in frame 101.
void GlMeshCache::Sweep(long long frame, long long maxIdleFrames) {
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsedFrame > maxIdleFrames) {
            Delete(it->second);
            // erase returns the next entry, as the erased iterator can no longer be advanced.
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
}

// A later Get starts again from an empty entry and uploads the mesh anew.
void GlMeshCache::ReleaseAll() {
    for (auto& entry : entries) Delete(entry.second);
    entries.clear();
}

}  // namespace engine
