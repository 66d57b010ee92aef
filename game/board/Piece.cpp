/*
 * Ties a piece to the finger that drags it and to the model that shows its part of the picture.
 * The drawing side hangs on segmentType: ShownModel turns it into an entry of _pieces, and
 * StartSettings and SetMaterialValue both go through that lookup, so the type has to be set before
 * either runs. On the input side, onCreate subscribes to the selectable, whose callbacks pass
 * through Selected and Deselected to the piece's own events. StartSettings leaves the object
 * inactive, so CanBePickedUp answers false until the piece is activated again.
 */
#include "game/board/Piece.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/input/finger_selectable.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/drag/OrganizingDragTranslateAlong.h"

namespace tq::vorn::game {

namespace {

int typeNumber(SegmentType type) { return static_cast<int>(type); }

}  // namespace

void Piece::onCreate() {
  engine::SceneObject& self = sceneObject();
  if (!collider) collider = self.getComponent<engine::BoxCollider>();
  if (!_dragTranslateAlong) _dragTranslateAlong = self.getComponent<OrganizingDragTranslateAlong>();
  if (!_selectableByFinger) _selectableByFinger = self.getComponent<engine::FingerSelectable>();
  // A second pass would add a second pair of callbacks, and one touch would then raise each event
  // twice.
  if (hooked_) return;
  engine::FingerSelectable* selectable = _selectableByFinger.get();
  // Every piece of a level is made from the one template: told once, then counted.
  PICSTACK_FAIL_IF_ONCE(!selectable, &self,
                        "Piece has no FingerSelectable: add one to the piece template so a finger can pick it up");
  // Set only once a selectable was found, so a piece without one is not marked as hooked up.
  hooked_ = true;
  // The selectable lives on this piece's object, but a Ref keeps the callbacks safe either way.
  const engine::Ref<Piece> me(this);
  selectable->onSelected.push_back([me](const engine::Finger&) {
    if (Piece* p = me.get()) p->Selected();
  });
  selectable->onDeselected.push_back([me](const engine::Finger&) {
    if (Piece* p = me.get()) p->Deselected();
  });
}

engine::SceneObject* Piece::ShownModel() const {
  // Types count from 1 and entries from 0: type 1 shows entry 0, type 9 entry 8. A type numbered 0
  // gives -1 and is turned away by the range test.
  const int index = static_cast<int>(segmentType) - 1;
  if (index < 0 || index >= static_cast<int>(_pieces.size())) return nullptr;
  return _pieces[static_cast<std::size_t>(index)].get();
}

void Piece::StartSettings() {
  // All models go off first, so a piece set up again with another type does not keep showing its
  // earlier model.
  for (const auto& model : _pieces)
    if (engine::SceneObject* m = model.get()) m->setActive(false);
  IsComplated = false;
  if (engine::SceneObject* shown = ShownModel()) {
    shown->setActive(true);
  } else {
    engine::log::error(fmt::format("Piece: segment type {} has no model (the piece has {}); the level data must use "
                                   "types 1 to 9",
                                   typeNumber(segmentType), _pieces.size()),
                       &sceneObject());
  }
  sceneObject().setActive(false);
}

void Piece::SetMaterialValue(float row, float column, const glm::vec4& vector4,
                             std::shared_ptr<engine::Texture> texture) {
  // Only the model of the current type is textured; if segmentType changes afterwards, the newly
  // shown model needs this call again.
  engine::SceneObject* shown = ShownModel();
  if (!shown) {
    engine::log::error(fmt::format("Piece.SetMaterialValue: segment type {} has no model to texture; the level data "
                                   "must use types 1 to 9",
                                   typeNumber(segmentType)),
                       &sceneObject());
    return;
  }
  auto* renderer = shown->getComponent<engine::MeshRenderer>();
  PICSTACK_FAIL_IF_ONCE(!renderer, shown,
                        "Piece.SetMaterialValue: the model of segment type {} has no MeshRenderer; give every segment "
                        "model one in the piece template",
                        typeNumber(segmentType));
  // The renderer's own instance: every piece shows its own part of the picture.
  engine::Material& material = renderer->material();
  // Column is x and row is y, the reverse of the parameter order: row 2, column 5 is stored as (5,
  // 2, 0, 0).
  material.setVector(engine::Material::kTextureOffset, glm::vec4(column, row, 0.0f, 0.0f));
  material.setTexture(engine::Material::kMainTexture, std::move(texture));
  material.setVector(engine::Material::kImageRatio, vector4);
}

std::vector<engine::Ref<Piece>>& Piece::GetPieces(std::vector<engine::Ref<Piece>>& list) const {
  // The list must not be this piece's own ContainPiece, since a vector cannot insert a range of
  // itself.
  list.insert(list.end(), ContainPiece.begin(), ContainPiece.end());
  return list;
}

std::vector<engine::Ref<Piece>> Piece::GetPieces(std::vector<engine::Ref<Piece>>&& list) const {
  // A named list is an lvalue, so this picks the overload above and does not call itself.
  GetPieces(list);
  return std::move(list);
}

void PieceEvent::Invoke(Piece& piece) const { listeners_.invoke(&piece.sceneObject(), piece); }

void Piece::AddPiece(engine::Ref<Piece> piece) { ContainPiece.push_back(std::move(piece)); }

bool Piece::CanBePickedUp() const {
  if (!sceneObject().activeInHierarchy()) return false;
  const engine::BoxCollider* box = collider.get();
  const engine::FingerSelectable* selectable = _selectableByFinger.get();
  // A collider or selectable that is unset or destroyed counts as not pickable.
  return box && box->isActiveAndEnabled() && selectable && selectable->isActiveAndEnabled();
}

void Piece::Selected() {
  if (OnSelected.HasCallbacks()) OnSelected.Invoke(*this);
}

void Piece::Deselected() {
  if (OnDeselected.HasCallbacks()) OnDeselected.Invoke(*this);
}

}  // namespace tq::vorn::game
