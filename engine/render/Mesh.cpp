/*
 * Holds geometry arrays, derives bounds and normals from them, and counts changes. The array
 * setters accept their input in any order without checking it, so lengths may disagree while a
 * mesh is being filled; IsValid is the check once it is complete. The id stays fixed while
 * changeCount rises.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include <glm/geometric.hpp>

namespace engine {

namespace {
std::atomic<std::uint64_t> nextMeshId{1};
}

Mesh::Mesh(std::string name) : meshName(std::move(name)), meshId(nextMeshId++) {}

void Mesh::SetVertices(std::vector<glm::vec3> values) {
    positions = std::move(values);
    RecalculateBounds();
    ++changeCount;
}

void Mesh::SetNormals(std::vector<glm::vec3> values) {
    vertexNormals = std::move(values);
    ++changeCount;
}

void Mesh::SetUVs(std::vector<glm::vec2> values) {
    uvs = std::move(values);
    ++changeCount;
}

void Mesh::SetColors(std::vector<Color> values) {
    vertexColors = std::move(values);
    ++changeCount;
}

void Mesh::SetTriangles(std::vector<std::uint32_t> values) {
    indices = std::move(values);
    ++changeCount;
}

void Mesh::Clear() {
    positions.clear();
    vertexNormals.clear();
    uvs.clear();
    vertexColors.clear();
    indices.clear();
    localBounds = Bounds{};
    ++changeCount;
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(positions.size(), glm::vec3(0.0f));
    // Written as t + 2 < size because the size is unsigned: size - 2 would wrap for an empty list.
    // A trailing partial triangle is dropped.
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // The unnormalised cross product weighs each face by its area.
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        sum[a] += n;
        sum[b] += n;
        sum[c] += n;
    }
    for (glm::vec3& n : sum) {
        const float len = glm::length(n);
        // A vertex that no triangle uses, or only zero-area ones, has no direction to normalise
        // and gets +Y.
        n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    vertexNormals = std::move(sum);
    ++changeCount;
}

void Mesh::RecalculateBounds() {
    // Starting from an empty box lets the bounds shrink as well as grow; with no positions they
    // stay empty.
    localBounds = Bounds{};
    for (const glm::vec3& p : positions) localBounds.Encapsulate(p);
}

// Stops at the first problem and writes the reason only then. Empty optional arrays pass, and so
// does a mesh with nothing in it.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    const size_t n = positions.size();
    if (!vertexNormals.empty() && vertexNormals.size() != n)
        return fail(std::to_string(vertexNormals.size()) + " normals for " + std::to_string(n) + " vertices");
    if (!uvs.empty() && uvs.size() != n)
        return fail(std::to_string(uvs.size()) + " uvs for " + std::to_string(n) + " vertices");
    if (!vertexColors.empty() && vertexColors.size() != n)
        return fail(std::to_string(vertexColors.size()) + " colours for " + std::to_string(n) + " vertices");
    if (indices.size() % 3 != 0) return fail(std::to_string(indices.size()) + " indices is not whole triangles");
    for (std::uint32_t i : indices)
        if (i >= n) return fail("index " + std::to_string(i) + " past " + std::to_string(n) + " vertices");
    return true;
}

}  // namespace engine
