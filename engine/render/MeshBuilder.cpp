/*
 * Generates primitive meshes centred on the origin. Each shape fills a Builder with vertices and
 * index triples, then Finish moves the arrays into a new Mesh. Curved surfaces are strips of
 * vertex columns, with one column more than there are segments, so the last can repeat the first
 * position with u = 1. Faces that meet at a hard edge get separate vertices, because a vertex
 * carries a single normal. Corner order must agree with that normal, as Mesh expects
 * counter-clockwise winding seen from outside.
 */
#include "engine/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// Collects vertices and triangles; quads are given counter-clockwise around their outward normal.
struct Builder {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    // Positions, normals and uvs grow together here, which keeps their lengths equal as
    // Mesh::IsValid demands. The returned index is what the triangle calls take.
    std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<std::uint32_t>(positions.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Splits along the a-c diagonal, so the corners must be given in order around the edge; both
    // halves then wind the same way.
    void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A flat quad: four fresh vertices sharing one normal.
    void FlatQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& n) {
        const std::uint32_t ia = Vertex(a, n, {0, 0});
        const std::uint32_t ib = Vertex(b, n, {1, 0});
        const std::uint32_t ic = Vertex(c, n, {1, 1});
        const std::uint32_t id = Vertex(d, n, {0, 1});
        Quad(ia, ib, ic, id);
    }
    // Moves the arrays out, so a Builder yields one mesh and is spent afterwards.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetVertices(std::move(positions));
        mesh->SetNormals(std::move(normals));
        mesh->SetUVs(std::move(uvs));
        mesh->SetTriangles(std::move(indices));
        return mesh;
    }
};

// Unit direction of an azimuth in the XZ plane, and the direction the azimuth grows towards.
glm::vec3 Radial(float rad) { return {std::sin(rad), 0.0f, std::cos(rad)}; }
// At 0 degrees Radial is +Z and Tangent is +X; at 90 degrees they are +X and -Z. Azimuth therefore
// runs from +Z towards +X.
glm::vec3 Tangent(float rad) { return {std::cos(rad), 0.0f, -std::sin(rad)}; }

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::AnnularSector(float innerRadius, float outerRadius, float height, float startDeg,
                                                 float sweepDeg, int arcSegments, SectorFaces faces) {
    // The negated comparisons also reject NaN, which a plain outerRadius <= innerRadius would let
    // through. Bad input is logged and yields an empty mesh, not null.
    if (!(outerRadius > innerRadius) || innerRadius < 0.0f || !(height > 0.0f) || !(sweepDeg > 0.0f)) {
        Log::Error("MeshBuilder::AnnularSector: needs 0 <= inner < outer radius, height > 0 and sweep > 0 (got " +
                   std::to_string(innerRadius) + ", " + std::to_string(outerRadius) + ", " + std::to_string(height) +
                   ", " + std::to_string(sweepDeg) + ")");
        return std::make_shared<Mesh>("AnnularSector");
    }
    const bool closed = sweepDeg >= 360.0f;
    // Anything beyond a full turn would overlap itself, so 450 degrees becomes 360. A closed ring
    // also has no radial sides.
    if (closed) sweepDeg = 360.0f;
    const int segs = std::max(1, arcSegments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    const float r = innerRadius, R = outerRadius;
    const glm::vec3 up(0, 1, 0);
    const bool whole = faces == SectorFaces::Whole;
    Builder b;

    auto angleAt = [&](int i) { return glm::radians(startDeg + sweepDeg * static_cast<float>(i) / segs); };
    auto uAt = [&](int i) { return static_cast<float>(i) / segs; };

    // Top and bottom caps (flat).
    for (int cap = 0; cap < (whole ? 2 : 1); ++cap) {
        const float y = cap == 0 ? y1 : y0;
        const glm::vec3 n = cap == 0 ? up : -up;
        // Indices are relative to the vertices already in the builder, so each strip remembers
        // where it starts. Columns add an inner then an outer vertex: column i has them at first +
        // 2i and first + 2i + 1.
        const std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
        for (int i = 0; i <= segs; ++i) {
            const glm::vec3 d = Radial(angleAt(i));
            b.Vertex(d * r + glm::vec3(0, y, 0), n, {uAt(i), 0.0f});
            b.Vertex(d * R + glm::vec3(0, y, 0), n, {uAt(i), 1.0f});
        }
        for (int i = 0; i < segs; ++i) {
            const std::uint32_t in0 = first + 2 * i, out0 = in0 + 1, in1 = in0 + 2, out1 = in0 + 3;
            // Seen from below the same corners run clockwise, so the bottom cap visits them in
            // reverse to keep its face pointing down. With an inner radius of 0, one triangle of
            // each quad collapses to zero area.
            if (cap == 0)
                b.Quad(in0, out0, out1, in1);
            else
                b.Quad(in0, in1, out1, out0);
        }
    }
    // Outer and inner curved walls (smooth): outer faces away from the axis, inner towards it.
    for (int wall = 0; wall < (whole ? 2 : 1); ++wall) {
        const float radius = wall == 0 ? R : r;
        // A sector that reaches the axis has no inner wall; its vertices would all lie on the
        // axis.
        if (radius <= 0.0f) continue;
        const std::uint32_t first = static_cast<std::uint32_t>(b.positions.size());
        for (int i = 0; i <= segs; ++i) {
            const glm::vec3 d = Radial(angleAt(i));
            const glm::vec3 n = wall == 0 ? d : -d;
            b.Vertex(d * radius + glm::vec3(0, y0, 0), n, {uAt(i), 0.0f});
            b.Vertex(d * radius + glm::vec3(0, y1, 0), n, {uAt(i), 1.0f});
        }
        for (int i = 0; i < segs; ++i) {
            const std::uint32_t bot0 = first + 2 * i, top0 = bot0 + 1, bot1 = bot0 + 2, top1 = bot0 + 3;
            if (wall == 0)
                b.Quad(bot0, bot1, top1, top0);
            else
                b.Quad(bot0, top0, top1, bot1);
        }
    }
    // Radial sides (flat), facing away from the sector's interior.
    if (!closed) {
        const float a0 = angleAt(0), a1 = angleAt(segs);
        const glm::vec3 d0 = Radial(a0), d1 = Radial(a1);
        const glm::vec3 lo(0, y0, 0), hi(0, y1, 0);
        // Tangent points the way the azimuth grows, so outwards is against it at the start side
        // and along it at the end side. The end quad goes up before it goes out, which reverses
        // its winding to match.
        b.FlatQuad(d0 * r + lo, d0 * R + lo, d0 * R + hi, d0 * r + hi, -Tangent(a0));
        b.FlatQuad(d1 * r + lo, d1 * r + hi, d1 * R + hi, d1 * R + lo, Tangent(a1));
    }
    return b.Finish("AnnularSector");
}

std::shared_ptr<Mesh> MeshBuilder::UvSphere(float radius, int longitudeSegments, int latitudeSegments) {
    const int lon = std::max(3, longitudeSegments);
    // Two rows are the least that give a surface: with one, both pole tests below would drop every
    // triangle. The smallest sphere, 3 by 2, has 12 vertices and 6 triangles.
    const int lat = std::max(2, latitudeSegments);
    Builder b;
    // Rows from the north pole (j = 0) to the south pole (j = lat); column lon repeats column 0 for the uv seam.
    for (int j = 0; j <= lat; ++j) {
        const float theta = PI * static_cast<float>(j) / lat;
        for (int i = 0; i <= lon; ++i) {
            const float phi = 2.0f * PI * static_cast<float>(i) / lon;
            const glm::vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
            b.Vertex(n * radius, n, {static_cast<float>(i) / lon, 1.0f - static_cast<float>(j) / lat});
        }
    }
    // Rows are lon + 1 vertices wide because of the seam column; with lon = 8, row 2 column 3 is
    // vertex 2 * 9 + 3 = 21.
    auto at = [&](int j, int i) { return static_cast<std::uint32_t>(j * (lon + 1) + i); };
    for (int j = 0; j < lat; ++j) {
        for (int i = 0; i < lon; ++i) {
            const std::uint32_t a = at(j, i), bl = at(j + 1, i), br = at(j + 1, i + 1), d = at(j, i + 1);
            // The pole rows would give triangles of zero area; leave those out.
            if (j > 0) b.Triangle(a, bl, d);
            // In the last row bl and br meet at the south pole, just as a and d meet at the north
            // pole in row 0.
            if (j < lat - 1) b.Triangle(d, bl, br);
        }
    }
    return b.Finish("UvSphere");
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int segments) {
    const int segs = std::max(3, segments);
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    Builder b;
    const std::uint32_t side = static_cast<std::uint32_t>(b.positions.size());
    for (int i = 0; i <= segs; ++i) {
        const glm::vec3 d = Radial(2.0f * PI * static_cast<float>(i) / segs);
        const float u = static_cast<float>(i) / segs;
        b.Vertex(d * radius + glm::vec3(0, y0, 0), d, {u, 0.0f});
        b.Vertex(d * radius + glm::vec3(0, y1, 0), d, {u, 1.0f});
    }
    for (int i = 0; i < segs; ++i) {
        const std::uint32_t bot0 = side + 2 * i;
        // Side vertices come in bottom and top pairs, so + 2 and + 3 name the next column's pair.
        b.Quad(bot0, bot0 + 2, bot0 + 3, bot0 + 1);
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? y1 : y0;
        const glm::vec3 n(0, cap == 0 ? 1.0f : -1.0f, 0);
        // Caps cannot reuse the side's rim, whose normals point outwards. Each cap is a fan whose
        // rim follows directly after its centre, hence centre + 1 + i below.
        const std::uint32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int i = 0; i <= segs; ++i) {
            const glm::vec3 d = Radial(2.0f * PI * static_cast<float>(i) / segs);
            // Maps the unit circle into the unit uv square: d.x = -1 gives u = 0 and d.x = 1 gives
            // u = 1.
            b.Vertex(d * radius + glm::vec3(0, y, 0), n, {0.5f + 0.5f * d.x, 0.5f + 0.5f * d.z});
        }
        for (int i = 0; i < segs; ++i) {
            const std::uint32_t p0 = centre + 1 + i, p1 = p0 + 1;
            if (cap == 0)
                b.Triangle(centre, p0, p1);
            else
                b.Triangle(centre, p1, p0);
        }
    }
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MeshBuilder::Quad(float width, float height) {
    const float hx = width * 0.5f, hy = height * 0.5f;
    Builder b;
    const glm::vec3 n(0, 0, -1);
    const std::uint32_t bl = b.Vertex({-hx, -hy, 0}, n, {0, 0});
    const std::uint32_t br = b.Vertex({hx, -hy, 0}, n, {1, 0});
    const std::uint32_t tr = b.Vertex({hx, hy, 0}, n, {1, 1});
    const std::uint32_t tl = b.Vertex({-hx, hy, 0}, n, {0, 1});
    // Going up the left edge first makes the winding agree with the -Z normal, so the front faces
    // a camera that looks along +Z.
    b.Quad(bl, tl, tr, br);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> MeshBuilder::Box(const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    Builder b;
    // Each face from its normal and two in-plane axes u, v with cross(u, v) = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // Multiplying by h picks the half size along each axis. For size (2, 4, 6) the +X face has
        // c = (1, 0, 0), du = (0, 0, -3) and dv = (0, 2, 0), so its first corner is (1, -2, 3).
        const glm::vec3 c = n * h, du = u * h, dv = v * h;
        b.FlatQuad(c - du - dv, c + du - dv, c + du + dv, c - du + dv, n);
    }
    return b.Finish("Box");
}

}  // namespace engine
