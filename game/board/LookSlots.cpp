// The drop rule: may a released stack be put on the slot under it? The drag manager asks it at every
// release (and the drop highlight while a stack is held), so this is where a drop is decided.
//
// Yes, at the first of these that holds: the slot is the stack's own board cell (whether or not a
// stack of it already stands there); the piece given beside it belongs to the stack's cell; the slot
// is an empty spawn slot; the stack standing on the slot belongs to the same cell, so the two merge.
// A missing slot or piece skips the rules that need it. Anything else is refused: another stack's
// cell, a spawn slot holding another cell's stack, or no slot at all (the border, beside the board).
#include "engine/core/check.h"
#include "engine/scene/scene_object.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"

namespace tq::vorn::game {

bool DragLevelManager::LookSlots(engine::Ref<Piece> selectedPiece, engine::Ref<Piece> piece,
                                 engine::Ref<Slot> slot) const {
  const Piece* selected = selectedPiece.get();
  PICSTACK_FAIL_IF_V(!selected, false, &sceneObject(), "LookSlots needs the released stack's parent piece; it was given none");
  const Slot* s = slot.get();
  const Piece* p = piece.get();
  if (s && s->SlotId == selected->SlotId) return true;
  if (p && p->SlotId == selected->SlotId) return true;
  if (s && s->SlotId == -1 && !s->piece) return true;
  if (s) {
    const Piece* standing = s->piece.get();
    if (standing && standing->SlotId == selected->SlotId) return true;
  }
  return false;
}

}  // namespace tq::vorn::game
