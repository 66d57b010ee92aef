/*
 * Builds a repeatable scene for render tests, with its textures computed in code so that the
 * expected colours are known without image files. The board is filled in dependency order:
 * pictures first, then camera, slots, border and filler cubes, and last the stacks, which read the
 * board size and picture from the DemoScene being filled. Positions follow one grid in which cell
 * (column, row) has its corner at x = column, z = row. The colour functions serve the painting
 * code and callers alike, so a check compares with the value that was painted.
 */
#include "tests/engine/render/demo_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/render/material.h"
#include "engine/render/meshes.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace render_testing {
namespace {

using engine::Color;

// Clamps before scaling, so values outside 0 to 1 cannot wrap round in the 8-bit result. It rounds
// to the nearest step: 0.5 becomes 127.5 and then 128.
std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Hue is a fraction of a full turn. The three channels use the same curve, shifted by the offsets
// in k. For h = 0 the x values are 5, 3 and 1: red subtracts nothing and stays at v, while green
// and blue drop to v - v * s, which gives red.
Color hsv(float h, float s, float v) {
  const float k[3] = {5.0f, 3.0f, 1.0f};
  float rgb[3];
  for (int i = 0; i < 3; ++i) {
    const float x = std::fmod(k[i] + h * 6.0f, 6.0f);
    rgb[i] = v - v * s * std::max(0.0f, std::min({x, 4.0f - x, 1.0f}));
  }
  return {rgb[0], rgb[1], rgb[2], 1.0f};
}

// A soft diagonal gradient with a disc in every cell and a few rings across cell borders.
std::shared_ptr<engine::Texture> makePicture(int columns, int rows) {
  // 128 pixels a cell, so the default board of 5 by 6 gives a picture of 640 by 768.
  const int w = columns * 128, h = rows * 128;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Pixel rows run from the top; cells count rows from the bottom (row 0 lies at z = 0).
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
      const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
      Color c{0.98f - 0.35f * v, 0.78f + 0.15f * u, 0.55f + 0.4f * v, 1.0f};
      // Sampling at pixel centres keeps u and v strictly between 0 and 1, so the truncated index
      // stays below the number of columns and rows. The last pixel of a 640 wide picture gives
      // 639.5 / 640 * 5 = 4.996, which is column 4.
      const glm::ivec2 cell(static_cast<int>(u * static_cast<float>(columns)), static_cast<int>(v * static_cast<float>(rows)));
      // Position within the cell, measured from its centre in cell units, so it runs from -0.5 to
      // 0.5. The disc radius of 0.3 is then about 38 pixels.
      const glm::vec2 local(u * static_cast<float>(columns) - static_cast<float>(cell.x) - 0.5f,
                            v * static_cast<float>(rows) - static_cast<float>(cell.y) - 0.5f);
      const float d = glm::length(local);
      if (d < 0.3f) c = discColor(cell, columns);
      else if (d < 0.34f) c = {1.0f, 1.0f, 1.0f, 1.0f};
      const float wave = std::sin(u * 9.0f + v * 5.0f);
      // Draws thin dark bands where 9u + 5v comes near a multiple of pi. The distance test keeps
      // them off the disc and its white rim, so the middle of a cell shows the plain disc colour.
      if (d >= 0.34f && std::abs(wave) < 0.06f) c = {0.25f, 0.2f, 0.45f, 1.0f};
      const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
      px[i] = byte(c.r);
      px[i + 1] = byte(c.g);
      px[i + 2] = byte(c.b);
      px[i + 3] = 255;
    }
  return std::make_shared<engine::Texture>("demo picture", w, h, std::move(px));
}

// A quiet tile for the margin: a pale rounded square on a deeper ground.
std::shared_ptr<engine::Texture> makeFiller() {
  constexpr int n = 128;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distance from the centre on each axis; taking the absolute value folds the four quarters
      // into one.
      const glm::vec2 p(std::abs((static_cast<float>(x) + 0.5f) / n - 0.5f), std::abs((static_cast<float>(y) + 0.5f) / n - 0.5f));
      // What sticks out beyond an inner square of half width 0.34. Limiting its length to 0.08
      // rounds the corners: (0.41, 0) sticks out by 0.07 and is inside, while (0.41, 0.41) sticks
      // out by about 0.099 and is not.
      const glm::vec2 q = glm::max(p - glm::vec2(0.34f), glm::vec2(0.0f));
      const bool inside = glm::length(q) < 0.08f;
      const Color c = inside ? fillerCentreColor() : Color{0.30f, 0.33f, 0.52f, 1.0f};
      const std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
      px[i] = byte(c.r);
      px[i + 1] = byte(c.g);
      px[i + 2] = byte(c.b);
      px[i + 3] = 255;
    }
  return std::make_shared<engine::Texture>("demo filler", n, n, std::move(px));
}

// Paints a disc with a darker rim. The rim begins about 32.6 pixels from the centre and the disc
// ends at about 40.3; beyond it the rim colour stays in the pixels with an alpha of 0.
std::shared_ptr<engine::Texture> makeHand() {
  constexpr int n = 96;
  std::vector<std::uint8_t> px(n * n * 4);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = glm::length(glm::vec2(static_cast<float>(x) - n / 2.0f, static_cast<float>(y) - n / 2.0f));
      // Alpha falls from 1 to 0 over the last pixel of the radius, which smooths the edge: at d =
      // 40 it is about 0.32.
      const float a = std::clamp(n * 0.42f - d, 0.0f, 1.0f);
      const bool rim = d > n * 0.34f;
      const std::size_t i = static_cast<std::size_t>(y * n + x) * 4;
      px[i] = 255;
      px[i + 1] = rim ? 60 : 220;
      px[i + 2] = rim ? 140 : 235;
      px[i + 3] = byte(a);
    }
  return std::make_shared<engine::Texture>("demo hand", n, n, std::move(px));
}

// The position is local to the parent when there is one and in world space otherwise. Without a
// shared material, the first call of material() on the result makes an instance with the
// renderer's default shader.
engine::MeshRenderer& addMesh(engine::Scene& scene, const char* name, std::shared_ptr<const engine::Mesh> mesh,
                              glm::vec3 position, std::shared_ptr<engine::Material> shared = nullptr,
                              engine::Transform* parent = nullptr) {
  engine::SceneObject& o = scene.createObject(name, parent);
  if (parent) o.transform().setLocalPosition(position);
  else o.transform().setPosition(position);
  return o.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(shared));
}

// A stack of pieces of the given types standing at `corner`, each showing its own cell's part.
void addStack(engine::Scene& scene, const DemoScene& demo, glm::ivec2 cell, glm::vec3 corner, const std::vector<int>& types,
              float lift = 0.0f) {
  const glm::vec4 ratio(static_cast<float>(demo.picture->width()), static_cast<float>(demo.picture->height()), 0, 0);
  for (int type : types) {
    // Three levels: the piece stands at the corner, the holder carries the lift and the model has
    // no offset of its own. The pieces of a stack share one position because their meshes are
    // nested rings that fill different parts of the cell.
    engine::SceneObject& piece = scene.createObject("Piece");
    piece.transform().setPosition(corner);
    engine::SceneObject& holder = scene.createObject("Holder", &piece.transform());
    holder.transform().setLocalPosition({0, lift, 0});
    engine::MeshRenderer& model = addMesh(scene, "Model", engine::meshes::ringSegment(type), {0, 0, 0}, nullptr, &holder.transform());
    engine::Material& m = model.material();
    // The offset is the cell's corner as a fraction of the board: cell (1, 1) on a board of 5 by 6
    // gives (0.2, 0.167). It depends on the cell and not on the position, so a stack standing
    // elsewhere still shows its own part.
    m.setVector(engine::Material::kTextureOffset, {static_cast<float>(cell.x) / static_cast<float>(demo.columns),
                                                   static_cast<float>(cell.y) / static_cast<float>(demo.rows), 0, 0});
    m.setMainTexture(demo.picture);
    m.setVector(engine::Material::kImageRatio, ratio);
  }
}

}  // namespace

// Numbers the cells row by row and steps the hue by 0.137 from one to the next. With 5 columns,
// cell (1, 1) has index 6 and hue 0.822. A caller must pass the column count the picture was made
// with, or the indices no longer match.
Color discColor(glm::ivec2 cell, int columns) {
  const int index = cell.y * columns + cell.x;
  return hsv(std::fmod(static_cast<float>(index) * 0.137f, 1.0f), 0.75f, 0.92f);
}

Color fillerCentreColor() { return {0.62f, 0.66f, 0.86f, 1.0f}; }

Color slotTint() { return {0.62f, 0.62f, 0.66f, 1.0f}; }

// The board needs at least 4 columns and 4 rows, since the fixed cells (2, 1) and (1, 2) are
// interior only from that size on. The raw pointers in the result refer to components of the
// engine's scene, so they must not be used after those objects are gone.
DemoScene buildDemoScene(engine::Engine& engine, const DemoOptions& options) {
  engine::Scene& scene = engine.scene();
  DemoScene demo;
  demo.columns = options.columns;
  demo.rows = options.rows;
  demo.picture = makePicture(options.columns, options.rows);
  demo.filler = makeFiller();
  const float cols = static_cast<float>(options.columns), rows = static_cast<float>(options.rows);
  const glm::vec4 ratio(static_cast<float>(demo.picture->width()), static_cast<float>(demo.picture->height()), 0, 0);

  engine::SceneObject& cameraObject = scene.createObject("Main Camera");
  demo.camera = &cameraObject.addComponent<engine::Camera>();
  demo.camera->setMain(true);
  demo.camera->backgroundColor = {0.16f, 0.18f, 0.3f, 1.0f};
  if (options.topDown) {
    // The spawn row lies at z = -1 to 0, so with 6 rows the area to show runs from -1 to 6 and its
    // middle is 2.5, half a unit below the board's own middle.
    cameraObject.transform().setPosition({cols / 2.0f, 20.0f, rows / 2.0f - 0.5f});
    cameraObject.transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    demo.camera->orthographicSize = rows / 2.0f + 1.5f;
  } else {
    // The board's camera placement: 60 degrees down, framing the board above the spawn row.
    cameraObject.transform().setPosition({cols / 2.0f, 17.246f, -7.629f + (rows - 6.0f) * 0.5f});
    cameraObject.transform().setEulerAngles({60.0f, 0.0f, 0.0f});
    // Boards wider than 5 columns enlarge the view in proportion, so 10 columns double it;
    // narrower ones keep the base size.
    demo.camera->orthographicSize = 4.978f * std::max(1.0f, cols / 5.0f);
  }

  demo.slotMaterial = std::make_shared<engine::Material>(engine::shaders::kLit);
  // Set before the slots are made: a slot's own material copies this one when it is first asked
  // for, and a later change here would not reach that copy.
  demo.slotMaterial->setMainColor(slotTint());
  auto cubeMaterial = std::make_shared<engine::Material>(engine::shaders::kLit);
  auto fillerMaterial = std::make_shared<engine::Material>(engine::shaders::kLit);
  fillerMaterial->setMainColor({0.8f, 0.8f, 0.85f, 1.0f});
  for (int r = 0; r < options.rows; ++r)
    for (int c = 0; c < options.columns; ++c) {
      // True for cells off the border ring: a board of 5 by 6 has 12 of them, leaving 18 border
      // cubes.
      const bool interior = r != 0 && c != 0 && r != options.rows - 1 && c != options.columns - 1;
      if (interior) {
        engine::MeshRenderer& slot = addMesh(scene, "Slot", engine::meshes::tile(), glm::vec3(c, 0, r), demo.slotMaterial);
        slot.material().setMainTexture(demo.picture);
        slot.material().setVector(engine::Material::kImageRatio, ratio);
        // Collected row by row from cell (1, 1), so on a board with 5 columns the fourth entry is
        // cell (1, 2).
        demo.boardSlots.push_back(&slot);
      } else {
        // A cube is centred on its origin while a tile starts at its corner. Half a cell sideways
        // and half a unit down line the cube up with the grid and bring its top to y = 0.
        engine::MeshRenderer& cube = addMesh(scene, "Cube", engine::meshes::cube(), glm::vec3(c + 0.5f, -0.5f, r + 0.5f), cubeMaterial);
        cube.material().setMainTexture(demo.picture);
        cube.material().setVector(engine::Material::kImageRatio, ratio);
      }
    }
  // Both counters hold cube centres. Halves and whole steps are exact in floating point, so the
  // comparisons below see no drift.
  for (float x = -7.5f; x < cols + 7.0f; x += 1.0f)
    for (float z = -7.5f; z < rows + 7.0f; z += 1.0f) {
      const bool onBoard = x >= 0 && x < cols && z >= 0 && z < rows;
      // Of the z values visited, just -0.5 fits, and x runs from 1.5 to cols - 1.5. This leaves a
      // gap of columns - 2 cubes for the spawn slots laid below.
      const bool spawnRow = x >= 1 && z >= -0.5f && z <= 0 && x <= cols - 1;
      if (onBoard || spawnRow) continue;
      engine::MeshRenderer& cube = addMesh(scene, "Filler", engine::meshes::cube(), {x, -0.5f, z}, fillerMaterial);
      cube.material().setMainTexture(demo.filler);
      // Has to match the side length of the texture from makeFiller.
      cube.material().setVector(engine::Material::kImageRatio, {128, 128, 0, 0});
    }
  auto spawnMaterial = std::make_shared<engine::Material>(engine::shaders::kSlot);
  spawnMaterial->setMainColor({0.42f, 0.46f, 0.72f, 1.0f});
  // No instance is asked for here, so these tiles draw the shared material directly.
  for (int k = 0; k < options.columns - 2; ++k) addMesh(scene, "Spawn Slot", engine::meshes::tile(), glm::vec3(k + 1, 0, -1), spawnMaterial);

  const std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
  demo.completeCell = {1, 1};
  addStack(scene, demo, demo.completeCell, {1, 0, 1}, all);
  addStack(scene, demo, {2, 1}, {2, 0, 1}, {9, 7, 5, 3});
  addStack(scene, demo, {1, 2}, {1, 0, 2}, {8, 6, 4, 2, 1}, 0.8f);  // held up by a finger
  demo.travellingCell = {options.columns - 2, options.rows - 2};
  demo.travellingAt = {1, 0, -1};
  // The cell selects the part of the picture and the corner says where the stack stands, so this
  // one shows cell (3, 4) of the default board while standing on the first spawn slot.
  addStack(scene, demo, demo.travellingCell, demo.travellingAt, all);
  addStack(scene, demo, {2, 2}, {static_cast<float>(options.columns - 2), 0, -1}, {2, 5, 8});
  // No stack stands here: the one that belongs to cell (2, 2) is on a spawn slot, so the cell is
  // empty even with 4 columns.
  demo.emptyCell = {options.columns - 2, 2};

  if (options.effects) {
  // Centred over cell (2, 1). The small height keeps it from sharing a depth with the board
  // surface, which would make the two flicker.
  engine::MeshRenderer& neon = addMesh(scene, "Neon Plane", engine::meshes::neonPlane(), {2.5f, 0.01f, 1.5f});
  // At 0.5, which is 9 / 18, the plane's edge meets the outer edge of ring 9.
  neon.transform().setLocalScale(glm::vec3(0.5f));
  neon.material().setShader(engine::shaders::kNeon);
  neon.material().setMainColor({0.35f, 0.95f, 1.0f, 1.0f});

  engine::SceneObject& sparks = scene.createObject("Sparks");
  sparks.transform().setPosition({2.5f, 0.25f, 1.5f});
  auto& particles = sparks.addComponent<engine::ParticleSystem>();
  particles.settings.destroyWhenDone = false;
  particles.settings.burst = 40;
  particles.settings.lifetime = 3.0f;
  particles.play();
  // Moves the burst on by a tenth of its lifetime, so a test need not run frames first to see it
  // under way.
  particles.simulate(0.3f);
  }

  engine::SceneObject& hand = scene.createObject("Hand");
  hand.transform().setPosition({cols - 1.5f, 1.2f, rows - 2.5f});
  demo.hand = &hand.addComponent<engine::SpriteRenderer>();
  demo.hand->setSprite(engine::Sprite::fromTexture(makeHand()));
  demo.hand->faceCamera = true;
  demo.hand->sortingOrder = 5;

  if (options.ui) {
    engine::SceneObject& canvasObject = scene.createObject("Canvas");
    canvasObject.addComponent<engine::Canvas>();
    engine::SceneObject& bar = scene.createObject("Top Bar", &canvasObject.transform());
    bar.addComponent<engine::RectTransform>().place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -40}, {760, 150});
    bar.addComponent<engine::Image>().setColor({0.1f, 0.1f, 0.2f, 0.55f});
    engine::SceneObject& label = scene.createObject("Level", &bar.transform());
    label.addComponent<engine::RectTransform>().stretch();
    auto& text = label.addComponent<engine::Text>();
    text.setText("Level 1");
    text.setFontSize(80);
    text.setBold(true);
    text.setAlignment(engine::HorizontalAlign::Center, engine::VerticalAlign::Middle);
  }
  return demo;
}

}  // namespace render_testing
