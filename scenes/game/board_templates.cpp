#include "scenes/game/board_templates.h"

#include <array>
#include <memory>
#include <string>

#include "engine/input/finger_selectable.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "scenes/game/game_assets.h"

namespace scenes {
namespace {

using tq::vorn::game::CellCentreOffset;
using tq::vorn::game::OrganizingDragTranslateAlong;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

// The segment models' names, made once rather than for each of a level's thousands of models.
const std::array<std::string, engine::meshes::kRingCount> kSegmentNames = [] {
  std::array<std::string, engine::meshes::kRingCount> names;
  for (std::size_t k = 0; k < names.size(); ++k) names[k] = "Segment_" + std::to_string(k + 1);
  return names;
}();

// A piece: its root stands on the corner of its cell; the holder lifts the nine ring models, of
// which the piece shows the one of its segment type. The ring meshes already lie around the cell's
// centre (0.5, 0, 0.5) of their own space, so the models sit at the holder's origin.
engine::ObjectTemplate pieceTemplate(std::shared_ptr<engine::Material> lit) {
  return {"Piece", [lit](engine::SceneObject& root) {
            auto& collider = root.addComponent<engine::BoxCollider>();
            collider.size = {1.0f, kPieceColliderHeight, 1.0f};
            collider.center = CellCentreOffset(kPieceColliderHeight * 0.5f);
            auto& selectable = root.addComponent<engine::FingerSelectable>();
            auto& follower = root.addComponent<OrganizingDragTranslateAlong>();
            // A held piece slides on the board's own plane, so its cell stays under the finger.
            follower.screenDepth.mode = engine::ScreenDepth::Mode::HeightIntersection;
            follower.screenDepth.distance = 0.0f;
            auto& piece = root.addComponent<Piece>();
            piece.collider = &collider;
            piece._selectableByFinger = &selectable;
            piece._dragTranslateAlong = &follower;

            engine::Scene& scene = root.scene();
            engine::SceneObject& holder = scene.createObject("_piecesParent", &root.transform());
            piece._piecesParent = &holder;
            piece._pieces.reserve(engine::meshes::kRingCount);
            for (int type = 1; type <= engine::meshes::kRingCount; ++type) {
              engine::SceneObject& model = scene.createObject(kSegmentNames[static_cast<std::size_t>(type - 1)], &holder.transform());
              // Built hidden: the piece shows the one model of its type (Piece::StartSettings), and the
              // other eight never start, which is most of what building a level costs.
              model.setActive(false);
              model.addComponent<engine::MeshRenderer>(engine::meshes::ringSegment(type), lit);
              piece._pieces.emplace_back(&model);
            }
          }};
}

engine::ObjectTemplate neonPlaneTemplate(std::shared_ptr<engine::Material> neon) {
  return {"NeonPlane", [neon](engine::SceneObject& root) {
            auto& renderer = root.addComponent<engine::MeshRenderer>(engine::meshes::neonPlane(), neon);
            renderer.sortingOrder = 1;
          }};
}

// Sparks over a cell; the system removes its object once the last one has faded.
engine::ObjectTemplate particlesTemplate(bool completesCell) {
  return {completesCell ? "NeonParticlesEnd" : "NeonParticles", [completesCell](engine::SceneObject& root) {
            auto& particles = root.addComponent<engine::ParticleSystem>();
            particles.sortingOrder = 2;
            engine::ParticleSettings& s = particles.settings;
            s.destroyWhenDone = true;
            s.emitRadius = 0.4f;
            if (completesCell) {
              s.burst = 48;
              s.speedMin = 2.0f;
              s.speedMax = 4.0f;
              s.lifetime = 1.1f;
              s.startSize = 0.22f;
              s.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
              s.endColor = {1.0f, 0.45f, 0.2f, 0.0f};
              s.seed = 7;
            } else {
              s.burst = 16;
              s.startColor = {0.85f, 0.95f, 1.0f, 1.0f};
              s.endColor = {0.5f, 0.7f, 1.0f, 0.0f};
              s.seed = 3;
            }
          }};
}

// How far the filler cubes sit below the board: the board stands on the background as a slab, its
// edges catching the light.
constexpr float kFillerDrop = 0.15f;

// A slot: a tile whose corner is its position, on the drop ray's layer, with its three effects. A
// spawn slot, which has no cube under it, gets a block of its own so the slab's edge runs on under it.
engine::ObjectTemplate slotTemplate(const char* name, std::shared_ptr<engine::Material> material,
                                    engine::ObjectTemplate neon, engine::ObjectTemplate particles,
                                    engine::ObjectTemplate particlesEnd,
                                    std::shared_ptr<engine::Material> base = nullptr) {
  return {name, [material, neon, particles, particlesEnd, base](engine::SceneObject& root) {
            if (base) {
              // Just under the tile, so the two tops never fight over the same depth.
              engine::SceneObject& block = root.scene().createObject("Base", &root.transform());
              block.transform().setLocalPosition(CellCentreOffset(-0.502f));
              block.addComponent<engine::MeshRenderer>(engine::meshes::cube(), base);
            }
            root.setLayer(tq::vorn::game::DragManager::kSlotLayer);
            auto& collider = root.addComponent<engine::BoxCollider>();
            collider.size = {1.0f, kSlotColliderDepth, 1.0f};
            collider.center = CellCentreOffset(-kSlotColliderDepth * 0.5f);
            auto& renderer = root.addComponent<engine::MeshRenderer>(engine::meshes::tile(), material);
            auto& slot = root.addComponent<Slot>();
            slot._collider = &collider;
            slot._meshRenderer = &renderer;
            slot._neonPlaneTemplate = neon;
            slot._neonPlaneParticlesTemplate = particles;
            slot._neonPlaneParticlesTemplateEnd = particlesEnd;
          }};
}

// A unit cube centred on its position; the board gives its renderer the picture.
engine::ObjectTemplate cubeTemplate(const char* name, std::shared_ptr<engine::Material> lit) {
  return {name, [lit](engine::SceneObject& root) {
            root.addComponent<engine::MeshRenderer>(engine::meshes::cube(), lit);
          }};
}

// A filler cube: the cube drawn kFillerDrop lower, on a child, so the object itself keeps the place
// the board gives it.
engine::ObjectTemplate fillerTemplate(std::shared_ptr<engine::Material> material) {
  return {"FillerCube", [material](engine::SceneObject& root) {
            engine::SceneObject& body = root.scene().createObject("Body", &root.transform());
            body.transform().setLocalPosition({0.0f, -kFillerDrop, 0.0f});
            body.addComponent<engine::MeshRenderer>(engine::meshes::cube(), material);
          }};
}

// The backdrop: one tile far wider than any window shows, a hair under the filler cubes' tops, with
// the filler's material, so where the filler margin ends its picture runs on without a seam.
constexpr float kBackdropHalfSize = 200.0f;
engine::ObjectTemplate backdropTemplate(std::shared_ptr<engine::Material> material) {
  return {"Backdrop", [material](engine::SceneObject& root) {
            root.transform().setPosition({-kBackdropHalfSize, -kFillerDrop - 0.002f, -kBackdropHalfSize});
            root.transform().setLocalScale({2.0f * kBackdropHalfSize, 1.0f, 2.0f * kBackdropHalfSize});
            // After the rest of the scene: only the little of it that nothing covers is shaded.
            root.addComponent<engine::MeshRenderer>(engine::meshes::tile(), material).sortingOrder = 1;
          }};
}

}  // namespace

BoardTemplates makeBoardTemplates(const GameAssets& assets) {
  const engine::ObjectTemplate neon = neonPlaneTemplate(assets.neon);
  const engine::ObjectTemplate particles = particlesTemplate(false);
  const engine::ObjectTemplate particlesEnd = particlesTemplate(true);
  BoardTemplates templates;
  templates.piece = pieceTemplate(assets.lit);
  templates.boardSlot = slotTemplate("Slot", assets.ghost, neon, particles, particlesEnd);
  // The spawn row's block in the well's own colour.
  auto spawnBase = std::make_shared<engine::Material>(*assets.lit);
  spawnBase->setMainColor(assets.spawn->mainColor());
  templates.spawnSlot = slotTemplate("SpawnSlot", assets.spawn, neon, particles, particlesEnd, spawnBase);
  templates.borderCube = cubeTemplate("BorderCube", assets.lit);
  // The background a shade quieter than the picture it frames.
  auto filler = std::make_shared<engine::Material>(*assets.lit);
  filler->setMainColor(engine::Color{0.9f, 0.9f, 0.92f, 1.0f});
  templates.fillerCube = fillerTemplate(filler);
  templates.backdrop = backdropTemplate(filler);
  return templates;
}

}  // namespace scenes
