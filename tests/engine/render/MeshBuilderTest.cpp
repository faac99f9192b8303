/*
 * Builds meshes and judges them by geometry instead of by exact vertex lists. Three helpers do
 * most of the work: one checks that the surface is closed, one measures the enclosed volume with
 * its sign, and one compares winding with normals. Together they catch holes, flipped faces and
 * wrong sizes whatever order the vertices come in. The ring sector gets the closest look, and the
 * last test covers the Mesh container's validity rules and change counter. The first helper
 * validates indices before it uses them, so it runs ahead of the others on closed shapes.
 */
#include "engine/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr float PI = 3.14159265358979f;

// Vertices that sit at the same place count as one, as they do on screen.
std::tuple<long, long, long> Weld(const glm::vec3& p) {
    return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// Closed and consistently wound: every directed edge between welded vertices is matched by
// exactly one edge running the other way. Zero-area triangles are not allowed either.
::testing::AssertionResult ClosedAndConsistent(const Mesh& mesh) {
    std::string why;
    // Validity comes first, because the loops below index the vertex array with the mesh's own
    // indices.
    if (!mesh.IsValid(&why)) return ::testing::AssertionFailure() << why;
    using Key = std::tuple<long, long, long>;
    std::map<std::pair<Key, Key>, int> edges;
    const auto& p = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 a = p[t[i]], b = p[t[i + 1]], c = p[t[i + 2]];
        // The cross product's length is twice the triangle's area, so the limit is an area of
        // 5e-8.
        if (glm::length(glm::cross(b - a, c - a)) < 1e-7f)
            return ::testing::AssertionFailure() << "triangle " << i / 3 << " has no area";
        // The modulo closes the loop: for e = 2 the edge runs from the third corner back to the
        // first.
        for (int e = 0; e < 3; ++e) edges[{Weld(p[t[i + e]]), Weld(p[t[i + (e + 1) % 3]])}]++;
    }
    for (const auto& [edge, count] : edges) {
        // A count of two in one direction means a doubled or flipped face. A missing partner,
        // tested next, means a hole.
        if (count != 1) return ::testing::AssertionFailure() << "an edge is used " << count << " times one way";
        auto back = edges.find({edge.second, edge.first});
        if (back == edges.end() || back->second != 1)
            return ::testing::AssertionFailure() << "an edge has no partner running the other way";
    }
    return ::testing::AssertionSuccess();
}

// Enclosed volume by the divergence theorem: positive when the faces wind outwards.
float SignedVolume(const Mesh& mesh) {
    const auto& p = mesh.vertices();
    const auto& t = mesh.triangles();
    double v = 0.0;
    // Each term is six times the signed volume of the tetrahedron between the origin and the
    // triangle. Parts outside the body cancel out, so the origin need not lie inside it.
    for (size_t i = 0; i < t.size(); i += 3) v += glm::dot(p[t[i]], glm::cross(p[t[i + 1]], p[t[i + 2]]));
    return static_cast<float>(v / 6.0);
}

// Each triangle's winding normal agrees with the vertex normals it carries.
::testing::AssertionResult NormalsFollowWinding(const Mesh& mesh) {
    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& t = mesh.triangles();
    // Normals are read with vertex indices below, so the two arrays must have the same length.
    if (n.size() != p.size()) return ::testing::AssertionFailure() << "no normals";
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 face = glm::normalize(glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]));
        for (int k = 0; k < 3; ++k)
            if (glm::dot(face, n[t[i + k]]) <= 0.0f)
                return ::testing::AssertionFailure() << "triangle " << i / 3 << " faces against its normals";
        for (int k = 0; k < 3; ++k)
            if (std::fabs(glm::length(n[t[i + k]]) - 1.0f) > 1e-4f)
                return ::testing::AssertionFailure() << "a normal is not unit length";
    }
    return ::testing::AssertionSuccess();
}

struct SectorCase {
    float inner, outer, height, startDeg, sweepDeg;
    int segments;
};

class AnnularSectorTest : public ::testing::TestWithParam<SectorCase> {};

TEST_P(AnnularSectorTest, IsClosedWoundOutwardsAndHasTheChordVolume) {
    const SectorCase c = GetParam();
    auto mesh = MeshBuilder::AnnularSector(c.inner, c.outer, c.height, c.startDeg, c.sweepDeg, c.segments);
    ASSERT_GT(mesh->triangleCount(), 0);
    EXPECT_TRUE(ClosedAndConsistent(*mesh));
    EXPECT_TRUE(NormalsFollowWinding(*mesh));
    // The arcs are chords between slices: the cross-section is a sum of annular triangle pairs.
    const float sweep = std::fmin(c.sweepDeg, 360.0f);
    const float step = glm::radians(sweep) / c.segments;
    // Each slice is the difference of two triangles with apex angle step. In the first case step
    // is 6 degrees: 0.5 * 0.1045 * (2.56 - 0.25) * 6 is about 0.7244, and times the height 0.25
    // about 0.1811. True arcs would give about 0.1814, which the tolerance of 1e-4 rejects.
    const float area = 0.5f * std::sin(step) * (c.outer * c.outer - c.inner * c.inner) * c.segments;
    EXPECT_NEAR(SignedVolume(*mesh), area * c.height, 1e-4f);
}

// The full ring has to close on itself without end walls: two walls at the same place would use
// the welded edges there twice and fail the edge check.
INSTANTIATE_TEST_SUITE_P(Shapes, AnnularSectorTest,
                         ::testing::Values(SectorCase{0.5f, 1.6f, 0.25f, 0.0f, 36.0f, 6},  // a part of ten
                                           SectorCase{0.5f, 1.6f, 0.25f, 330.0f, 30.0f,
                                                      1},  // one slice, last of twelve
                                           SectorCase{0.2f, 3.0f, 1.0f, -45.0f, 200.0f, 17},   // wider than half
                                           SectorCase{0.5f, 1.0f, 0.5f, 10.0f, 360.0f, 24}));  // a whole ring

TEST(AnnularSector, PartsFollowTheRingAngleConvention) {
    // Part 0 of 4 spans azimuth [0, 90): from +Z towards +X, so every vertex has x, z >= 0.
    auto mesh = MeshBuilder::AnnularSector(0.5f, 1.5f, 0.2f, 0.0f, 90.0f, 8);
    glm::vec3 centroid(0.0f);
    for (const glm::vec3& v : mesh->vertices()) {
        // The small allowance covers rounding of sine and cosine at 0 and 90 degrees.
        EXPECT_GE(v.x, -1e-5f);
        EXPECT_GE(v.z, -1e-5f);
        EXPECT_LE(std::fabs(v.y), 0.1f + 1e-6f);
        centroid += v;
    }
    centroid /= static_cast<float>(mesh->vertexCount());
    // With x as the first argument, atan2 measures from +Z towards +X. The vertices lie
    // symmetrically about the middle of the part, so their mean points at 45 degrees.
    EXPECT_NEAR(std::atan2(centroid.x, centroid.z), PI / 4, 1e-3f);
    EXPECT_NEAR(mesh->bounds().max.x, 1.5f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().max.z, 1.5f, 1e-5f);
    // The height is centred on y = 0, so 0.2 reaches from -0.1 to 0.1.
    EXPECT_NEAR(mesh->bounds().min.y, -0.1f, 1e-6f);
}

TEST(AnnularSector, CurvedWallsAreSmoothAndSidesFlat) {
    auto mesh = MeshBuilder::AnnularSector(0.5f, 1.5f, 0.2f, 0.0f, 60.0f, 4);
    int radialNormals = 0, sideNormals = 0;
    for (size_t i = 0; i < mesh->normals().size(); ++i) {
        const glm::vec3 p = mesh->vertices()[i], n = mesh->normals()[i];
        if (std::fabs(n.y) > 0.999f) continue;  // caps
        const glm::vec3 radial = glm::normalize(glm::vec3(p.x, 0.0f, p.z));
        // The outer absolute value allows for both walls: the outer one has a dot product of 1,
        // the inner one, facing the axis, of -1. Slices are 15 degrees wide, so flat facet normals
        // would be 7.5 degrees off at the vertices, giving 0.991, and would not be counted.
        if (std::fabs(std::fabs(glm::dot(n, radial)) - 1.0f) < 1e-4f)
            ++radialNormals;
        else if (std::fabs(glm::dot(n, radial)) < 1e-4f)
            ++sideNormals;
    }
    EXPECT_EQ(radialNormals, 2 * 2 * 5);  // two walls, two rows of five slices' edges
    EXPECT_EQ(sideNormals, 2 * 4);        // two flat radial sides of four corners
}

TEST(AnnularSector, SeenFromAboveOutsideLeavesOutOnlyTheFloorAndTheInnerWall) {
    const int slices = 6;
    auto whole = MeshBuilder::AnnularSector(0.5f, 1.6f, 0.25f, 0.0f, 36.0f, slices);
    auto lean = MeshBuilder::AnnularSector(0.5f, 1.6f, 0.25f, 0.0f, 36.0f, slices, SectorFaces::SeenFromAboveOutside);
    // The floor and the inner wall have two triangles per slice each, so six slices lose 24.
    EXPECT_EQ(lean->triangleCount(), whole->triangleCount() - 2 * 2 * slices);
    EXPECT_TRUE(NormalsFollowWinding(*lean));
    const auto& p = lean->vertices();
    const auto& t = lean->triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const glm::vec3 face = glm::normalize(glm::cross(p[t[i + 1]] - p[t[i]], p[t[i + 2]] - p[t[i]]));
        const glm::vec3 centre = (p[t[i]] + p[t[i + 1]] + p[t[i + 2]]) / 3.0f;
        const glm::vec3 outward = glm::normalize(glm::vec3(centre.x, 0.0f, centre.z));
        // Upright walls have a face.y of about 0 and must pass, hence the slightly negative limit.
        // The same holds below for the top and the flat sides, which are at right angles to the
        // outward direction.
        EXPECT_GT(face.y, -1e-4f) << "triangle " << i / 3 << " faces down";
        EXPECT_GT(glm::dot(face, outward), -1e-4f) << "triangle " << i / 3 << " faces the axis";
    }
    // The faces that remain still touch each extreme, for instance the lower rim of the outer
    // wall, so the bounds must not change at all.
    EXPECT_EQ(lean->bounds().min, whole->bounds().min);
    EXPECT_EQ(lean->bounds().max, whole->bounds().max);
}

TEST(AnnularSector, BadDimensionsGiveAnEmptyMeshAndAnErrorLine) {
    LogCapture log;
    // The inner radius exceeds the outer one. The result is still a mesh that can be used through
    // the pointer, just without triangles.
    auto mesh = MeshBuilder::AnnularSector(1.0f, 0.5f, 0.2f, 0.0f, 30.0f, 4);
    EXPECT_EQ(mesh->triangleCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(MeshBuilderShapes, AreClosedAndWoundOutwards) {
    const struct {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        float volume;
        float tolerance;
    } cases[] = {
        {"box", MeshBuilder::Box({1.0f, 2.0f, 3.0f}), 6.0f, 1e-4f},
        {"sphere", MeshBuilder::UvSphere(0.5f, 32, 24), 4.0f / 3.0f * PI * 0.125f, 0.02f},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 48), PI * 0.25f * 2.0f, 0.02f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(ClosedAndConsistent(*c.mesh));
        EXPECT_TRUE(NormalsFollowWinding(*c.mesh));
        // The tolerance is a fraction of the volume. Flat facets lie inside the round shape: a
        // prism with 48 sides has about 0.3 percent less volume than the true cylinder, well
        // within the 2 percent allowed.
        EXPECT_NEAR(SignedVolume(*c.mesh), c.volume, c.volume * c.tolerance);
    }
}

TEST(MeshBuilderShapes, QuadFacesMinusZ) {
    // A quad is an open surface, so the closed-edge check does not apply, and its winding is
    // compared with its normals alone.
    auto quad = MeshBuilder::Quad(2.0f, 1.0f);
    EXPECT_TRUE(NormalsFollowWinding(*quad));
    for (const glm::vec3& n : quad->normals()) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    EXPECT_EQ(quad->bounds().size(), glm::vec3(2.0f, 1.0f, 0.0f));
}

TEST(MeshData, ChangesBumpTheGenerationAndBadIndicesAreCaught) {
    Mesh mesh;
    const auto before = mesh.generation();
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetTriangles({0, 1, 2});
    EXPECT_GT(mesh.generation(), before);
    EXPECT_TRUE(mesh.IsValid());
    // Three vertices allow indices 0 to 2. The setter accepts the 3, and IsValid is what finds it
    // and names it in the message.
    mesh.SetTriangles({0, 1, 3});
    std::string why;
    EXPECT_FALSE(mesh.IsValid(&why));
    EXPECT_NE(why.find("index 3"), std::string::npos);
    mesh.SetTriangles({0, 1, 2});
    // One normal for three vertices makes the mesh invalid although its indices are good again.
    mesh.SetNormals({{0, 0, 1}});
    EXPECT_FALSE(mesh.IsValid());
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.normals().size(), 3u);
    // The edges run along +X and +Y, and their cross product in winding order is +Z.
    EXPECT_NEAR(mesh.normals()[0].z, 1.0f, 1e-6f);
}

}  // namespace
