#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/Bounds.h"

namespace engine {

// Triangles with per-vertex positions and optional normals, texture coordinates and colours.
// Triangles wind counter-clockwise seen from outside: cross(b - a, c - a) points out of the
// surface. Every change bumps generation(), which is how the renderer knows to upload again.
class Mesh {
public:
    explicit Mesh(std::string name = "Mesh");
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return meshName; }
    void SetName(std::string name) { meshName = std::move(name); }

    const std::vector<glm::vec3>& vertices() const { return positions; }
    const std::vector<glm::vec3>& normals() const { return vertexNormals; }
    const std::vector<glm::vec2>& uv() const { return uvs; }
    const std::vector<Color>& colors() const { return vertexColors; }
    const std::vector<std::uint32_t>& triangles() const { return indices; }
    int vertexCount() const { return static_cast<int>(positions.size()); }
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Setting the positions recomputes the bounds.
    void SetVertices(std::vector<glm::vec3> values);
    void SetNormals(std::vector<glm::vec3> values);
    void SetUVs(std::vector<glm::vec2> values);
    void SetColors(std::vector<Color> values);
    void SetTriangles(std::vector<std::uint32_t> values);
    void Clear();

    // Area-weighted vertex normals from the triangles (shared vertices come out smooth).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return localBounds; }

    // The attribute arrays agree in length and every index names a vertex; `why` says what is wrong.
    bool IsValid(std::string* why = nullptr) const;

    // Unique for the life of the program, unlike the address.
    std::uint64_t id() const { return meshId; }
    std::uint64_t generation() const { return changeCount; }

private:
    std::string meshName;
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> vertexNormals;
    std::vector<glm::vec2> uvs;
    std::vector<Color> vertexColors;
    std::vector<std::uint32_t> indices;
    Bounds localBounds;
    std::uint64_t meshId;
    std::uint64_t changeCount = 1;
};

}  // namespace engine
