/*
 * Checks the built-in meshes by geometry rather than by stored vertex lists. Meshes are unpacked
 * into plain triangles, and small helpers measure them as seen from above, in the xz plane. With
 * these the tests show that the nine rings tile a unit cell, that the shared instanced form
 * reproduces them, that winding agrees with the normals, and that bad input gives no geometry and
 * a logged error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/render/meshes.h"

namespace {

using engine::Mesh;
using engine::MeshVertex;
namespace meshes = engine::meshes;

struct Triangle {
  glm::vec3 a, b, c;
  // Taken from the first vertex, which is enough as long as a face is flat and its three vertices
  // agree.
  glm::vec3 normal;  // the vertices' shared normal
};

std::vector<Triangle> triangles(const Mesh& mesh) {
  std::vector<Triangle> out;
  const auto& v = mesh.vertices();
  const auto& i = mesh.indices();
  // Written as k + 2 < size because the size is unsigned: size - 2 would wrap to a huge number for
  // an empty list.
  for (std::size_t k = 0; k + 2 < i.size(); k += 3)
    out.push_back({v[i[k]].position, v[i[k + 1]].position, v[i[k + 2]].position, v[i[k]].normal});
  return out;
}

// For a unit normal, 0.99 allows a tilt of about 8 degrees, which takes in the flat tops and
// leaves out the walls.
bool facesUp(const Triangle& t) { return t.normal.y > 0.99f; }

// Half the absolute cross product of two edges, so the winding does not matter: (0, 0), (1, 0),
// (0, 1) gives 0.5.
float xzArea(const Triangle& t) {
  return 0.5f * std::abs((t.b.x - t.a.x) * (t.c.z - t.a.z) - (t.c.x - t.a.x) * (t.b.z - t.a.z));
}

// The point is inside when it does not lie on different sides of the three edges, which works for
// either winding and counts points on an edge. In a triangle without area the side values of
// points along its line are 0, so the area test is needed to reject it.
bool containsXz(const Triangle& t, glm::vec2 p) {
  const auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) { return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x); };
  const glm::vec2 a(t.a.x, t.a.z), b(t.b.x, t.b.z), c(t.c.x, t.c.z);
  const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
  const bool negative = d1 < 0 || d2 < 0 || d3 < 0, positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive) && xzArea(t) > 1e-9f;
}

TEST(RingSegments, TheNineTopsCoverTheCellExactlyOnce) {
  float total = 0.0f;
  for (int type = 1; type <= meshes::kRingCount; ++type) {
    const auto ring = meshes::ringSegment(type);
    ASSERT_NE(ring, nullptr);
    float area = 0.0f;
    for (const Triangle& t : triangles(*ring))
      if (facesUp(t)) area += xzArea(t);
    const float outer = meshes::ringOuter(type), inner = meshes::ringInner(type);
    // The top is a square frame, an outer square of side 2 * outer less an inner one of side 2 *
    // inner. Reaching from 0.25 to 0.5, such a frame would have an area of 4 * (0.25 - 0.0625) =
    // 0.75.
    EXPECT_NEAR(area, 4.0f * (outer * outer - inner * inner), 1e-5f) << "ring " << type;
    EXPECT_NEAR(ring->boundsMin().x, 0.5f - outer, 1e-6f);
    EXPECT_NEAR(ring->boundsMax().z, 0.5f + outer, 1e-6f);
    EXPECT_NEAR(ring->boundsMax().y, meshes::kRingHeight, 1e-6f);
    total += area;
  }
  // The sum alone does not prove the tiling, since an overlap could make up for a gap of equal
  // size; the point scan below rules that out.
  EXPECT_NEAR(total, 1.0f, 1e-5f);

  // Every point of the cell lies on the top of exactly one ring (points off the ring edges).
  for (int gz = 0; gz < 37; ++gz)
    for (int gx = 0; gx < 37; ++gx) {
      // The unequal offsets of 0.37 and 0.61 also keep the samples off both diagonals of the cell:
      // x and z never agree, and they never add up to 1.
      const glm::vec2 p((static_cast<float>(gx) + 0.37f) / 37.0f, (static_cast<float>(gz) + 0.61f) / 37.0f);
      int covering = 0;
      for (int type = 1; type <= meshes::kRingCount; ++type) {
        bool inRing = false;
        // Counts a ring once even if two of its triangles claim the point, so only different rings
        // can raise the count.
        for (const Triangle& t : triangles(*meshes::ringSegment(type))) inRing = inRing || (facesUp(t) && containsXz(t, p));
        covering += inRing ? 1 : 0;
      }
      EXPECT_EQ(covering, 1) << "at " << p.x << ", " << p.y;
    }
}

TEST(RingSegments, TheInstancedFormPlacedByItsParametersIsTheSegment) {
  // The GPU draws every segment from one form; placed as the shader places it, it must be the segment.
  for (int type = 1; type <= meshes::kRingCount; ++type) {
    const auto ring = meshes::ringSegment(type);
    // Compares pointers: the nine rings must refer to the same form object, not to equal copies.
    ASSERT_EQ(ring->instancedForm(), meshes::ringForm());
    const glm::vec2 edges = ring->formParameters();
    const auto& form = meshes::ringForm()->vertices();
    std::vector<glm::vec3> placed;
    // The z of shape blends between the two edge distances: 0 gives edges.x and 1 gives edges.y.
    // The x and y of shape say in which direction, on the ground plane, the vertex moves by that
    // distance.
    for (const MeshVertex& v : form)
      placed.push_back(v.position + glm::vec3(v.shape.x, 0, v.shape.y) * (edges.x + (edges.y - edges.x) * v.shape.z));
    // Every triangle of the segment appears, with its normal, among the placed form's triangles.
    const auto& fi = meshes::ringForm()->indices();
    for (const Triangle& t : triangles(*ring)) {
      bool found = false;
      // Corners are compared in order, so a triangle with the same corners but another starting
      // vertex or winding does not count as found.
      for (std::size_t k = 0; k + 2 < fi.size() && !found; k += 3)
        found = glm::length(placed[fi[k]] - t.a) < 1e-6f && glm::length(placed[fi[k + 1]] - t.b) < 1e-6f &&
                glm::length(placed[fi[k + 2]] - t.c) < 1e-6f && glm::length(form[fi[k]].normal - t.normal) < 1e-6f;
      EXPECT_TRUE(found) << "ring " << type;
    }
  }
}

TEST(Meshes, TrianglesWindWithTheirNormals) {
  for (const auto& mesh : {meshes::cube(), meshes::tile(), meshes::neonPlane(), meshes::ringSegment(1), meshes::ringSegment(5)}) {
    for (const Triangle& t : triangles(*mesh)) {
      const glm::vec3 n = glm::cross(t.b - t.a, t.c - t.a);
      // A triangle without area has no direction to compare, and normalizing its zero vector would
      // divide by zero.
      if (glm::length(n) < 1e-9f) continue;
      EXPECT_GT(glm::dot(glm::normalize(n), t.normal), 0.99f) << mesh->name();
    }
  }
}

TEST(Meshes, LaidOutForTheBoard) {
  // A cube is centred (its top at y = 0 when placed at y = -0.5); a tile starts at its cell's corner.
  EXPECT_EQ(meshes::cube()->triangleCount(), 12u);
  EXPECT_EQ(meshes::cube()->boundsMin(), glm::vec3(-0.5f));
  EXPECT_EQ(meshes::cube()->boundsMax(), glm::vec3(0.5f));
  EXPECT_EQ(meshes::tile()->boundsMin(), glm::vec3(0.0f));
  EXPECT_EQ(meshes::tile()->boundsMax(), glm::vec3(1.0f, 0.0f, 1.0f));
  // At the scale type / 18 the neon plane's edge lies on ring `type`'s outer edge.
  EXPECT_FLOAT_EQ(meshes::neonPlane()->boundsMax().x * 9.0f / 18.0f, meshes::ringOuter(9));
}

TEST(Meshes, SegmentTypesOutsideOneToNineHaveNoMesh) {
  engine::CaptureSink log;
  for (int type : {0, 10, -1}) EXPECT_EQ(meshes::ringSegment(type), nullptr);
  // One error for each of the three bad types, and the assertion guards the access to the first
  // entry.
  ASSERT_EQ(log.errors().size(), 3u);
  EXPECT_NE(log.errors()[0].find("from 1 to 9"), std::string::npos);
}

TEST(Meshes, ABrokenIndexListDrawsNothing) {
  engine::CaptureSink log;
  // Index 2 is past the end of two vertices. The whole list is dropped, not just the bad entry,
  // and a single error is logged.
  const Mesh mesh("broken", {MeshVertex{}, MeshVertex{}}, {0, 1, 2});
  EXPECT_TRUE(mesh.indices().empty());
  EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
