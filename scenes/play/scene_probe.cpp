/*
 * Describes the running scene as one JSON text for a caller that cannot look inside it.
 * probeScene() first writes the general state, with fallback values where a manager is absent, and
 * then walks the spawn and board slots to describe each stack and count its pieces as resting or
 * moving. Pressable controls come last. Screen positions are turned to a top-left origin on the
 * way out. The scene is only read, though a picture's pixels may be brought into memory for a
 * moment.
 */
#include "scenes/play/scene_probe.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/meshes.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/drag/DropHighlight.h"
#include "game/drag/IdleHint.h"
#include "game/model/GameModel.h"
#include "game/screens/Notice.h"

namespace scenes {
namespace {

using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

// A bottom-left screen point as a top-left one.
nlohmann::json topLeft(glm::vec2 point, glm::ivec2 screen) {
  // Only y is flipped: on a screen 720 high, a point 100 above the bottom comes out as 620.
  return nlohmann::json::array({point.x, static_cast<float>(screen.y) - point.y});
}

nlohmann::json cellCentre(const engine::Camera& camera, const Slot& slot, glm::ivec2 screen) {
  const glm::vec3 at = camera.worldToScreenPoint(slot.CellCentre());
  return topLeft({at.x, at.y}, screen);
}

// Standing still on the slot: where it is, full size, not lifted.
bool restsOn(const Piece& piece, const Slot& slot) {
  // All three tests must pass, each within a thousandth: world position, full world scale, and the
  // local height of the holder that lifts the pieces. A piece without a holder counts as not
  // lifted.
  if (glm::distance(piece.transform().position(), slot.transform().position()) > 1e-3f) return false;
  if (glm::distance(piece.transform().lossyScale(), glm::vec3(1.0f)) > 1e-3f) return false;
  const engine::SceneObject* holder = piece._piecesParent.get();
  return !holder || std::abs(holder->transform().localPosition().y) < 1e-3f;
}

// The mean colour of the picture a stack shows around its cell's middle, as (r, g, b) in 0..1; null
// when the stack's model has no picture.
nlohmann::json pictureColour(const Piece& parent, const DragLevelManager& board) {
  // Each step hands null on to the next, so a missing model, renderer, material or texture all end
  // in the one null answer below.
  const engine::SceneObject* model = parent.ShownModel();
  const engine::MeshRenderer* renderer = model ? model->getComponent<engine::MeshRenderer>() : nullptr;
  const engine::Material* material = renderer ? renderer->drawnMaterial() : nullptr;
  const std::shared_ptr<engine::Texture> picture = material ? material->mainTexture() : nullptr;
  // The column test also guards the remainder and division by _columns further down.
  if (!picture || board._columns <= 0) return nullptr;
  // A picture that gave its pixels up keeps them no longer than this look takes.
  const bool inMemory = picture->pixelsInMemory();
  const float cell = board._matResoultion;
  // Column and row come from the slot id, and the half cell leads to the middle. With 4 columns,
  // 100 pixels a cell and a picture 400 high, slot 6 is column 2, row 1, which gives x = 250 and y
  // = 399 - 150 = 249. The subtraction is there because slot rows and pixel rows run in opposite
  // directions.
  const glm::ivec2 at(static_cast<int>((static_cast<float>(parent.SlotId % board._columns) + 0.5f) * cell),
                      picture->height() - 1 - static_cast<int>((static_cast<float>(parent.SlotId / board._columns) + 0.5f) * cell));
  glm::vec3 sum(0.0f);
  // Counts the samples as the inner loop advances: 7 by 7 makes 49, so the division below cannot
  // be by zero.
  int n = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx, ++n) {
      const engine::Color c = picture->pixel(at.x + dx, at.y + dy);
      sum += glm::vec3(c.r, c.g, c.b);
    }
  // Released only if they were not in memory beforehand, so pixels that were already loaded stay
  // for whoever uses them.
  if (!inMemory) picture->releasePixels();
  sum /= static_cast<float>(n);
  return nlohmann::json::array({sum.r, sum.g, sum.b});
}

}  // namespace

std::string probeScene(engine::Engine& engine) {
  const glm::ivec2 screen = engine.screenSize();
  nlohmann::json out{{"frame", engine.time().frameCount()}, {"screen", {screen.x, screen.y}}};
  const engine::Scene& scene = engine.scene();
  const DragLevelManager* board = scene.findObjectOfType<DragLevelManager>();
  const DragManager* drag = scene.findObjectOfType<DragManager>();
  const engine::Camera* camera = engine.cameras().main();
  // Requires the camera as well as a filled board. The block below relies on this when it
  // dereferences both, and the "cells" and "pieces" keys appear only when it is true.
  out["board"] = board && camera && !board->_pieces.empty();
  // -1 stands for no drag manager or no game model yet.
  out["level"] = drag && drag->gameModel() ? drag->gameModel()->Level() : -1;
  out["picture"] = board && board->IsPlayerLevel() ? nlohmann::json(board->LevelFile()) : nlohmann::json();
  const auto* notice = scene.findObjectOfType<tq::vorn::game::Notice>(true);
  out["notice"] = notice ? notice->Shown() : std::string();
  out["held"] = drag && drag->isTouching();
  out["input"] = engine.input().enabled();
  const auto* hint = scene.findObjectOfType<tq::vorn::game::IdleHint>();
  out["hint"] = hint && hint->IsShowing();
  // True while any of three things is going on: a NeonPlane object exists, a particle system has
  // not finished, or the highlight is pulsing a slot.
  bool effects = scene.find("NeonPlane") != nullptr;
  for (const engine::ParticleSystem* sparks : scene.findObjectsOfType<engine::ParticleSystem>()) effects |= !sparks->finished();
  if (const auto* highlight = scene.findObjectOfType<tq::vorn::game::DropHighlight>())
    effects |= highlight->PulsingSlot() != nullptr;
  out["effects"] = effects;

  nlohmann::json stacks = nlohmann::json::array();
  int dealt = 0, resting = 0, moving = 0;
  if (out["board"]) {
    out["cells"] = {{"complete", board->_complatedPieceCount}, {"total", board->_pieceCount}};
    std::set<const Piece*> standing;
    const auto visit = [&](const Slot* slot, const char* kind, int index) {
      const Piece* parent = slot ? slot->piece.get() : nullptr;
      if (!parent) return;
      // The slot refers only to the stack's parent; the other pieces are reached through it, and
      // empty refs are left out.
      std::vector<const Piece*> pieces{parent};
      for (const engine::Ref<Piece>& p : parent->ContainPiece)
        if (const Piece* piece = p.get()) pieces.push_back(piece);
      bool rests = true;
      for (const Piece* piece : pieces) {
        standing.insert(piece);
        // Contained pieces are measured against the same slot position as the parent. They are
        // counted one by one, so a stack of 5 with one still moving adds 4 to resting and 1 to
        // moving, and its "rests" is false.
        const bool still = restsOn(*piece, *slot);
        rests = rests && still;
        (still ? resting : moving) += 1;
      }
      // Where the stack belongs, which for a dealt stack differs from where it stands. If no slot
      // has the id, "cell" is null.
      const Slot* own = board->SlotOfId(parent->SlotId).get();
      nlohmann::json stack{{"slot", kind},
                           {"index", index},
                           {"slotId", parent->SlotId},
                           {"type", static_cast<int>(parent->segmentType)},
                           {"pieces", pieces.size()},
                           {"at", cellCentre(*camera, *slot, screen)},
                           {"cell", own ? cellCentre(*camera, *own, screen) : nlohmann::json()},
                           {"rests", rests}};
      // A whole stack shows its cell's part of the picture on its top: where, and what it shows.
      if (static_cast<int>(pieces.size()) == engine::meshes::kRingCount && slot == own) {
        // The slot's position is its cell's corner, so half a unit on x and z reaches the middle,
        // and the ring height lifts the point to the top face.
        const glm::vec3 top = camera->worldToScreenPoint(slot->transform().position() +
                                                         glm::vec3(0.5f, engine::meshes::kRingHeight, 0.5f));
        stack["top"] = topLeft({top.x, top.y}, screen);
        stack["picture"] = pictureColour(*parent, *board);
      }
      stacks.push_back(std::move(stack));
    };
    // Spawn stacks come first and carry their place in the spawn list; board stacks get index -1
    // and are told apart by "slotId".
    for (std::size_t k = 0; k < board->_SpawnSlots.size(); ++k) visit(board->_SpawnSlots[k].get(), "spawn", static_cast<int>(k));
    for (const auto& row : board->_slots)
      for (const engine::Ref<Slot>& slot : row) visit(slot.get(), "board", -1);
    for (const engine::Ref<Piece>& p : board->_pieces)
      if (const Piece* piece = p.get(); piece && piece->sceneObject().activeInHierarchy()) ++dealt;
    // Stranded pieces are active ones that no slot leads to: with 12 dealt, 7 resting and 3
    // moving, 2 are stranded.
    out["pieces"] = {{"dealt", dealt}, {"resting", resting}, {"moving", moving},
                     {"stranded", dealt - resting - moving}};
  }
  // Written even without a board, as an empty array, so a reader finds the key either way.
  out["stacks"] = std::move(stacks);

  nlohmann::json controls = nlohmann::json::object();
  for (const engine::Selectable* control : scene.findObjectsOfType<engine::Selectable>()) {
    const engine::RectTransform* rect = control->sceneObject().getComponent<engine::RectTransform>();
    // Controls that are hidden, disabled or not interactable are left out, so a listed name is one
    // that can be pressed now.
    if (!rect || !control->isActiveAndEnabled() || !control->interactable()) continue;
    // Keyed by object name, so of two controls sharing a name the later one found is kept.
    controls[control->sceneObject().name()] = topLeft(rect->screenBounds().center(), screen);
  }
  out["controls"] = std::move(controls);
  // Without an indent argument dump() puts everything on a single line.
  return out.dump();
}

}  // namespace scenes
