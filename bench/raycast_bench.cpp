// The drop ray over the largest board: 7 x 9 interior cells with their border ring, the spawn row,
// and the margin of filler cubes, all with box colliders where the board puts them. The slots are
// on the drop ray's layer; the ray is cast straight down from above a cell, a different one each
// time, with the slot layer's mask, as a release does.
#include <benchmark/benchmark.h>

#include <vector>

#include <glm/glm.hpp>

#include "engine/backend/headless/headless_backend.h"
#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

namespace {

constexpr int kColumns = 9;  // border ring included
constexpr int kRows = 11;
constexpr int kSlotLayer = 8;
constexpr engine::LayerMask kSlotMask = 256;
constexpr float kDropRayLength = 10.0f;

void addBox(engine::Scene& scene, const char* name, glm::vec3 position, int layer, glm::vec3 size, glm::vec3 center) {
  engine::SceneObject& object = scene.createObject(name);
  object.setLayer(layer);
  object.transform().setPosition(position);
  auto& collider = object.addComponent<engine::BoxCollider>();
  collider.size = size;
  collider.center = center;
}

// A slot's position is its cell's corner; a cube's is its centre.
void addSlot(engine::Scene& scene, float x, float z) {
  addBox(scene, "Slot", {x, 0.0f, z}, kSlotLayer, {1.0f, 0.1f, 1.0f}, {0.5f, -0.05f, 0.5f});
}
void addCube(engine::Scene& scene, const char* name, float x, float z) {
  addBox(scene, name, {x, -0.5f, z}, 0, glm::vec3(1.0f), glm::vec3(0.0f));
}

// Returns the number of filler cubes.
int buildBoard(engine::Scene& scene) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      const bool border = r == 0 || c == 0 || r == kRows - 1 || c == kColumns - 1;
      if (border)
        addCube(scene, "Border", c + 0.5f, r + 0.5f);
      else
        addSlot(scene, static_cast<float>(c), static_cast<float>(r));
    }
  for (int k = 0; k < kColumns - 2; ++k) addSlot(scene, k + 1.0f, -1.0f);
  int fillers = 0;
  for (float x = -7.5f; x < kColumns + 7; x += 1.0f)
    for (float z = -7.5f; z < kRows + 7; z += 1.0f) {
      const bool onBoard = x >= 0 && x < kColumns && z >= 0 && z < kRows;
      const bool inSpawnRow = x >= 1 && z >= -0.5f && z <= 0 && x <= kColumns - 1;
      if (onBoard || inSpawnRow) continue;
      addCube(scene, "Filler", x, z);
      ++fillers;
    }
  return fillers;
}

void BM_DropRayOverLargestBoard(benchmark::State& state) {
  engine::HeadlessBackend backend;
  engine::Engine engine(backend, engine::EngineOptions{{}, {}, true, true});
  const int fillers = buildBoard(engine.scene());
  engine.runFrame();

  // Above the centre of every interior cell and every spawn slot.
  std::vector<glm::vec3> origins;
  for (int r = 1; r < kRows - 1; ++r)
    for (int c = 1; c < kColumns - 1; ++c) origins.push_back({c + 0.5f, 1.0f, r + 0.5f});
  for (int k = 0; k < kColumns - 2; ++k) origins.push_back({k + 1.5f, 1.0f, -0.5f});
  for (const glm::vec3& origin : origins)
    if (!engine.physics().raycast(origin, {0.0f, -1.0f, 0.0f}, kDropRayLength, kSlotMask)) {
      state.SkipWithError("a drop ray missed its slot: the board is not laid out as the game lays it out");
      return;
    }

  std::size_t next = 0;
  for (auto _ : state) {
    auto hit = engine.physics().raycast(origins[next], {0.0f, -1.0f, 0.0f}, kDropRayLength, kSlotMask);
    benchmark::DoNotOptimize(hit);
    next = next + 1 == origins.size() ? 0 : next + 1;
  }
  state.counters["colliders"] = static_cast<double>(engine.physics().liveColliderCount());
  state.counters["fillers"] = fillers;
}
BENCHMARK(BM_DropRayOverLargestBoard)->Unit(benchmark::kNanosecond);

}  // namespace
