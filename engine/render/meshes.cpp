#include "engine/render/meshes.h"

#include <array>
#include <string>

#include "engine/core/log.h"

namespace engine::meshes {
namespace {

// The walls of a ring darken towards their foot; the grooves between rings on the top are drawn per
// pixel by the shader (a vertex shade across the top reads as frosted stripes, not as separate pieces).
constexpr float kWallFoot = 0.5f;
constexpr float kWallTop = 0.92f;

struct Builder {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  void quad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c, const MeshVertex& d) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  std::shared_ptr<Mesh> make(std::string name) {
    return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
  }
};

MeshVertex vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, float occlusion = 1.0f) {
  MeshVertex v;
  v.position = position;
  v.normal = normal;
  v.uv = uv;
  v.occlusion = occlusion;
  return v;
}

// Corners of a square, and the outward normal of the side that starts at each corner.
constexpr std::array<glm::vec2, 4> kCorner{{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
constexpr std::array<glm::vec3, 4> kSideNormal{{{0, 0, -1}, {1, 0, 0}, {0, 0, 1}, {-1, 0, 0}}};

// One ring, either as the shared form (each vertex keeps its corner sign and its place t between
// the inner (0) and outer (1) edge) or placed for given inner and outer distances.
std::shared_ptr<Mesh> buildRing(std::string name, bool form, float inner, float outer) {
  const glm::vec3 centre(0.5f, 0.0f, 0.5f);
  const auto at = [&](int corner, float t, float y, glm::vec3 normal, float occlusion) {
    const glm::vec2 sign = kCorner[static_cast<std::size_t>(corner % 4)];
    MeshVertex v;
    v.normal = normal;
    v.occlusion = occlusion;
    if (form) {
      v.position = centre + glm::vec3(0.0f, y, 0.0f);
      v.shape = {sign.x, sign.y, t};
    } else {
      const float e = inner + (outer - inner) * t;
      v.position = centre + glm::vec3(sign.x * e, y, sign.y * e);
      v.uv = {v.position.x, v.position.z};
    }
    return v;
  };
  const glm::vec3 up(0, 1, 0);
  const float h = kRingHeight;
  Builder b;
  // The corners run against the winding that faces outwards, so each face is listed the other way round.
  const auto face = [&b](const MeshVertex& p, const MeshVertex& q, const MeshVertex& r, const MeshVertex& t) { b.quad(p, t, r, q); };
  for (int i = 0; i < 4; ++i) {
    const int j = i + 1;
    face(at(i, 0.0f, h, up, 1.0f), at(i, 0.5f, h, up, 1.0f), at(j, 0.5f, h, up, 1.0f), at(j, 0.0f, h, up, 1.0f));
    face(at(i, 0.5f, h, up, 1.0f), at(i, 1.0f, h, up, 1.0f), at(j, 1.0f, h, up, 1.0f), at(j, 0.5f, h, up, 1.0f));
    const glm::vec3 out = kSideNormal[static_cast<std::size_t>(i)];
    face(at(i, 1.0f, 0.0f, out, kWallFoot), at(j, 1.0f, 0.0f, out, kWallFoot), at(j, 1.0f, h, out, kWallTop),
           at(i, 1.0f, h, out, kWallTop));
    if (form || inner > 0.0f)
      face(at(j, 0.0f, 0.0f, -out, kWallFoot), at(i, 0.0f, 0.0f, -out, kWallFoot), at(i, 0.0f, h, -out, kWallTop),
             at(j, 0.0f, h, -out, kWallTop));
  }
  return b.make(std::move(name));
}

std::shared_ptr<const Mesh> makeCube() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis) {
    for (float side : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = side;
      // Two axes spanning the face, chosen so the face winds counter-clockwise seen from outside.
      glm::vec3 u(0.0f), v(0.0f);
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      if (side < 0) std::swap(u, v);
      const glm::vec3 c = n * 0.5f;
      const auto occ = [&](glm::vec3 p) { return axis == 1 ? (side > 0 ? 1.0f : kWallFoot) : (p.y < 0 ? 0.62f : 1.0f); };
      const glm::vec3 p0 = c - u * 0.5f - v * 0.5f, p1 = c + u * 0.5f - v * 0.5f, p2 = c + u * 0.5f + v * 0.5f,
                      p3 = c - u * 0.5f + v * 0.5f;
      b.quad(vertex(p0, n, {0, 0}, occ(p0)), vertex(p1, n, {1, 0}, occ(p1)), vertex(p2, n, {1, 1}, occ(p2)),
             vertex(p3, n, {0, 1}, occ(p3)));
    }
  }
  return b.make("cube");
}

}  // namespace

float ringInner(int type) { return static_cast<float>(type - 1) / 18.0f; }
float ringOuter(int type) { return static_cast<float>(type) / 18.0f; }

std::shared_ptr<const Mesh> cube() {
  static const std::shared_ptr<const Mesh> mesh = makeCube();
  return mesh;
}

std::shared_ptr<const Mesh> tile() {
  static const std::shared_ptr<const Mesh> mesh = [] {
    Builder b;
    const glm::vec3 up(0, 1, 0);
    b.quad(vertex({0, 0, 0}, up, {0, 0}), vertex({0, 0, 1}, up, {0, 1}), vertex({1, 0, 1}, up, {1, 1}),
           vertex({1, 0, 0}, up, {1, 0}));
    return b.make("tile");
  }();
  return mesh;
}

std::shared_ptr<const Mesh> ringForm() {
  static const std::shared_ptr<const Mesh> mesh = buildRing("ring form", true, 0.0f, 0.0f);
  return mesh;
}

std::shared_ptr<const Mesh> ringSegment(int type) {
  static const std::array<std::shared_ptr<const Mesh>, kRingCount> rings = [] {
    std::array<std::shared_ptr<const Mesh>, kRingCount> out;
    for (int k = 1; k <= kRingCount; ++k) {
      std::shared_ptr<Mesh> ring = buildRing("ring " + std::to_string(k), false, ringInner(k), ringOuter(k));
      ring->setInstancedForm(ringForm(), {ringInner(k), ringOuter(k)});
      ring->setDropsShadow(true);
      out[static_cast<std::size_t>(k - 1)] = std::move(ring);
    }
    return out;
  }();
  if (type < 1 || type > kRingCount) {
    log::error("there is no ring segment of type " + std::to_string(type) + "; segment types run from 1 to 9");
    return nullptr;
  }
  return rings[static_cast<std::size_t>(type - 1)];
}

std::shared_ptr<const Mesh> neonPlane() {
  static const std::shared_ptr<const Mesh> mesh = [] {
    Builder b;
    const glm::vec3 up(0, 1, 0);
    b.quad(vertex({-1, 0, -1}, up, {0, 0}), vertex({-1, 0, 1}, up, {0, 1}), vertex({1, 0, 1}, up, {1, 1}),
           vertex({1, 0, -1}, up, {1, 0}));
    return b.make("neon plane");
  }();
  return mesh;
}

std::shared_ptr<const Mesh> quad() {
  static const std::shared_ptr<const Mesh> mesh = [] {
    Builder b;
    const glm::vec3 back(0, 0, -1);
    b.quad(vertex({-0.5f, -0.5f, 0}, back, {0, 0}), vertex({0.5f, -0.5f, 0}, back, {1, 0}),
           vertex({0.5f, 0.5f, 0}, back, {1, 1}), vertex({-0.5f, 0.5f, 0}, back, {0, 1}));
    return b.make("quad");
  }();
  return mesh;
}

}  // namespace engine::meshes
