#pragma once
// The meshes the game is built from, made in code once per process and shared.
//
// Board meshes follow the board's layout: one unit a cell, y up. A tile and a ring segment have the
// corner of their cell at the origin (the cell covers x and z from 0 to 1), as slots and pieces are
// placed by their corner; a cube is centred on the origin, as cubes are placed by their centre.

#include <memory>

#include "engine/render/mesh.h"

namespace engine::meshes {

constexpr int kRingCount = 9;
// Height of a ring segment above its cell.
constexpr float kRingHeight = 0.2f;

// A unit cube centred on the origin, every face with uvs 0..1.
std::shared_ptr<const Mesh> cube();
// The top face of one cell: x and z from 0 to 1 at y = 0, facing up, uvs 0..1.
std::shared_ptr<const Mesh> tile();
// Ring segment `type` (1..9) of a cell: the square ring between (type - 1) / 18 and type / 18 of a
// unit from the cell's centre (0.5, 0, 0.5), standing kRingHeight high; segment 1 is a solid square.
// The nine together cover the cell exactly. Null, with an error, for a type outside 1..9.
std::shared_ptr<const Mesh> ringSegment(int type);
// Distance of ring `type`'s inner and outer edges from the cell's centre.
float ringInner(int type);
float ringOuter(int type);
// The form every ring segment is drawn from (instanced with its inner and outer distances).
std::shared_ptr<const Mesh> ringForm();
// The neon plane: a 2 x 2 square centred on the origin at y = 0, facing up, uvs 0..1, so that at a
// scale of type / 18 its edge lies on ring `type`'s outer edge.
std::shared_ptr<const Mesh> neonPlane();
// A unit quad in the xy plane centred on the origin, facing -z (towards a camera looking along +z),
// uvs 0..1: sprites and particles.
std::shared_ptr<const Mesh> quad();

}  // namespace engine::meshes
