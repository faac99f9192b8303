#pragma once

#include <memory>

#include <glm/vec3.hpp>

#include "engine/render/Mesh.h"

namespace engine {

// Which faces an annular sector gets. A ring part standing in the tower is only ever seen from
// above and from outside (the pillar fills its hole but for a sliver), so it can leave out the
// floor and the inner wall; a part flying off needs all of them.
enum class SectorFaces { Whole, SeenFromAboveOutside };

// Procedural meshes, built once and shared between renderers. Azimuths are degrees about +Y
// from local +Z towards +X (the way a positive turn about +Y carries a point), so a ring part
// j of n spans [j * 360 / n, (j + 1) * 360 / n). Curved faces get smooth normals; caps and
// flat sides get their own vertices with flat normals.
class MeshBuilder {
public:
    // A ring segment: the annulus between innerRadius and outerRadius, from startDeg over
    // sweepDeg, extruded to `height` centred on y = 0; arcSegments slices along the arc.
    // A sweep of 360 or more closes the ring and has no radial sides.
    static std::shared_ptr<Mesh> AnnularSector(float innerRadius, float outerRadius, float height, float startDeg,
                                               float sweepDeg, int arcSegments, SectorFaces faces = SectorFaces::Whole);
    static std::shared_ptr<Mesh> UvSphere(float radius, int longitudeSegments = 24, int latitudeSegments = 16);
    // About the y axis, centred on y = 0, with flat caps.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);
    // In the XY plane, facing -Z (towards a camera that looks along +Z), uv (0,0) bottom left.
    static std::shared_ptr<Mesh> Quad(float width = 1.0f, float height = 1.0f);
    static std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
};

}  // namespace engine
