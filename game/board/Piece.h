#pragma once
// Piece: one draggable piece of a stack. It shows one of its nine segment models, textured with its
// cell's part of the picture; a parent piece carries the pieces stacked with it in ContainPiece.
//
// Finger hook-up: at creation the piece takes the FingerSelectable, BoxCollider and
// OrganizingDragTranslateAlong of its own scene object for any of those fields the template left
// unset, and subscribes Selected / Deselected to the selectable's onSelected / onDeselected.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/tween/tween.h"
#include "game/board/PieceEvent.h"
#include "game/board/SegmentType.h"

namespace engine {
class BoxCollider;
class FingerSelectable;
class SceneObject;
class Texture;
}  // namespace engine

namespace tq::vorn::game {

class OrganizingDragTranslateAlong;
class Slot;

class Piece : public engine::Component {
 public:
  SegmentType segmentType = SegmentType::None;
  // The segment models; entry k shows segment type k + 1.
  std::vector<engine::Ref<engine::SceneObject>> _pieces;
  // Holder of the models; lifted and lowered in local space by the drag manager.
  engine::Ref<engine::SceneObject> _piecesParent;
  // The pieces stacked with this parent piece, in the order added.
  std::vector<engine::Ref<Piece>> ContainPiece;
  // The slot the piece stands on, if any.
  engine::Ref<Slot> slot;
  engine::Ref<engine::BoxCollider> collider;
  bool isUp = false;
  // The stack of this parent piece has completed its cell.
  bool IsComplated = false;
  engine::Ref<engine::FingerSelectable> _selectableByFinger;
  engine::Ref<OrganizingDragTranslateAlong> _dragTranslateAlong;
  // The latest lift or lower tween of the model holder (through Tween()).
  engine::Tween _mytween;
  // Parent piece: SlotId of the board slot its stack belongs to; 0 on contained pieces.
  int SlotId = 0;
  PieceEvent OnSelected{"an OnSelected callback"};
  PieceEvent OnDeselected{"an OnDeselected callback"};

  engine::Tween Tween() const { return _mytween; }
  void Tween(engine::Tween value) { _mytween = std::move(value); }

  // Shows only the model of segmentType, clears IsComplated and deactivates the piece's object.
  // A type without a model is logged and shows no model.
  void StartSettings();
  // On the shown model's own material: "_TextureOffset" = (column, row, 0, 0), "_BaseMap" = texture,
  // "_ImageRatio" = vector4. A type without a model, or a model without a renderer, is logged.
  void SetMaterialValue(float row, float column, const glm::vec4& vector4, std::shared_ptr<engine::Texture> texture);
  // Appends ContainPiece (not this piece) to list and returns it; the list is not cleared first.
  std::vector<engine::Ref<Piece>>& GetPieces(std::vector<engine::Ref<Piece>>& list) const;
  std::vector<engine::Ref<Piece>> GetPieces(std::vector<engine::Ref<Piece>>&& list) const;
  // Appends to ContainPiece; no duplicate test.
  void AddPiece(engine::Ref<Piece> piece);
  // Raise OnSelected / OnDeselected with this piece.
  void Selected();
  void Deselected();

  // A finger can take it now: it is shown, and its collider and its selectable are on.
  bool CanBePickedUp() const;

  // The model of segmentType, or null when the type has none (or it was destroyed).
  engine::SceneObject* ShownModel() const;

 protected:
  void onCreate() override;

 private:
  bool hooked_ = false;
};

}  // namespace tq::vorn::game
