// The renderer's CPU cost of gathering a board into batches (no GPU), by board size: every board
// slot, border and filler cube and a full stack of nine rings on every interior cell.
#include <benchmark/benchmark.h>

#include "engine/backend/headless/headless_backend.h"
#include "engine/camera/camera.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/render_frame.h"
#include "engine/scene/scene.h"

namespace {

// Fills a square from -8 to side + 6 on both axes. With side 6 that is 21 x 21 = 441 cells: 16
// interior ones with a tile and nine rings each, and 425 cubes, so 585 parts in all.
void buildBoard(engine::Engine& engine, int side) {
  engine::Scene& scene = engine.scene();
  scene.createObject("Camera").addComponent<engine::Camera>().setMain(true);
  const auto picture = engine::Texture::solid("picture", {1, 1, 1, 1}, 8, 8);
  // Returns the new part's material so that the ring loop can add its own texture offset; the
  // picture itself is one texture shared by all parts.
  const auto place = [&](std::shared_ptr<const engine::Mesh> mesh, glm::vec3 at) -> engine::Material& {
    engine::SceneObject& o = scene.createObject("Part");
    o.transform().setPosition(at);
    auto& renderer = o.addComponent<engine::MeshRenderer>(std::move(mesh));
    engine::Material& m = renderer.material();
    m.setMainTexture(picture);
    m.setVector(engine::Material::kImageRatio, {side * 128.0f, side * 128.0f, 0, 0});
    return m;
  };
  for (int x = -8; x < side + 7; ++x)
    for (int z = -8; z < side + 7; ++z) {
      const bool interior = x > 0 && z > 0 && x < side - 1 && z < side - 1;
      if (!interior) {
        // The half offsets put the cube's centre in the middle of its cell, while tiles and rings
        // are placed at the cell's corner.
        place(engine::meshes::cube(), {x + 0.5f, -0.5f, z + 0.5f});
        continue;
      }
      place(engine::meshes::tile(), {x, 0, z});
      for (int type = 1; type <= engine::meshes::kRingCount; ++type)
        place(engine::meshes::ringSegment(type), {x, 0, z}).setVector(engine::Material::kTextureOffset, {x, z, 0, 0});
    }
}

void BM_RenderFrameBuild(benchmark::State& state) {
  engine::HeadlessBackend backend;
  engine::Engine engine(backend, engine::EngineOptions{{}, {}, true});
  buildBoard(engine, static_cast<int>(state.range(0)));
  engine.runFrame();
  engine::FrameBuilder builder;
  engine::RenderFrame frame;
  // Builder and frame outlive the loop, so the counters below describe the last build.
  for (auto _ : state) builder.build(engine, frame);
  state.counters["instances"] = static_cast<double>(frame.instanceCount());
  state.counters["draw_calls"] = frame.drawCallCount();
}
// Sides count the border: 6 leaves 4 x 4 interior cells, 12 leaves 10 x 10.
BENCHMARK(BM_RenderFrameBuild)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
