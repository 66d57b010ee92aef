#include "scenes/game/board_templates.h"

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

using tq::vorn::game::OrganizingDragTranslateAlong;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

// A piece: its root stands on the corner of its cell; the holder lifts the nine ring models, of
// which the piece shows the one of its segment type. The ring meshes already lie around the cell's
// centre (0.5, 0, 0.5) of their own space, so the models sit at the holder's origin.
engine::ObjectTemplate pieceTemplate(std::shared_ptr<engine::Material> lit) {
  return {"Piece", [lit](engine::SceneObject& root) {
            auto& collider = root.addComponent<engine::BoxCollider>();
            collider.size = {1.0f, kPieceColliderHeight, 1.0f};
            collider.center = {0.5f, kPieceColliderHeight * 0.5f, 0.5f};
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
            for (int type = 1; type <= engine::meshes::kRingCount; ++type) {
              engine::SceneObject& model = scene.createObject("Segment_" + std::to_string(type), &holder.transform());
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

// A slot: a tile whose corner is its position, on the drop ray's layer, with its three effects.
engine::ObjectTemplate slotTemplate(const char* name, std::shared_ptr<engine::Material> material,
                                    engine::ObjectTemplate neon, engine::ObjectTemplate particles,
                                    engine::ObjectTemplate particlesEnd) {
  return {name, [material, neon, particles, particlesEnd](engine::SceneObject& root) {
            root.setLayer(tq::vorn::game::DragManager::kSlotLayer);
            auto& collider = root.addComponent<engine::BoxCollider>();
            collider.size = {1.0f, kSlotColliderDepth, 1.0f};
            collider.center = {0.5f, -kSlotColliderDepth * 0.5f, 0.5f};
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

}  // namespace

BoardTemplates makeBoardTemplates(const GameAssets& assets) {
  const engine::ObjectTemplate neon = neonPlaneTemplate(assets.neon);
  const engine::ObjectTemplate particles = particlesTemplate(false);
  const engine::ObjectTemplate particlesEnd = particlesTemplate(true);
  BoardTemplates templates;
  templates.piece = pieceTemplate(assets.lit);
  templates.boardSlot = slotTemplate("Slot", assets.ghost, neon, particles, particlesEnd);
  templates.spawnSlot = slotTemplate("SpawnSlot", assets.spawn, neon, particles, particlesEnd);
  templates.borderCube = cubeTemplate("BorderCube", assets.lit);
  templates.fillerCube = cubeTemplate("FillerCube", assets.lit);
  return templates;
}

}  // namespace scenes
