/*
 * Lays a sheet with the board's own picture over a won board and fades it in by raising its alpha.
 * Three board events drive it: a win goes through Reveal, a delay and then Fade, a resumed win
 * shows the sheet at once, and a cleared level hides it. The delay and the fade share the one
 * handle fade_, so a single kill stops whichever is under way.
 */
#include "game/board/FinishedPicture.h"

#include "engine/core/check.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/tweens.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Slot.h"

namespace tq::vorn::game {

void FinishedPicture::onStart() {
  DragLevelManager* board = _board.get();
  PICSTACK_FAIL_IF(!board || !_sheet, &sceneObject(),
                   "FinishedPicture needs _board and _sheet set in the scene; a won board keeps its ring lines");
  Hide();
  // The callbacks hold a Ref and test it on each call, because the board can raise its events
  // after this component is gone.
  const engine::Ref<FinishedPicture> self(this);
  board->OnLevelWon.add([self] {
    if (FinishedPicture* f = self.get()) f->Reveal(false);
  });
  board->OnLevelResumed.add([self] {
    FinishedPicture* f = self.get();
    // A level can be resumed unfinished, and then the sheet must stay hidden.
    if (f && f->_board && f->_board->IsWon()) f->Reveal(true);
  });
  board->OnLevelCleared.add([self] {
    if (FinishedPicture* f = self.get()) f->Hide();
  });
  // The board may have been rebuilt won in its own first frame, before this one.
  if (board->IsWon() && board->IsResumedLevel()) Reveal(true);
}

float FinishedPicture::Shown() const {
  const engine::MeshRenderer* sheet = _sheet.get();
  if (!sheet || !sheet->sceneObject().activeSelf() || !sheet->drawnMaterial()) return 0.0f;
  return sheet->drawnMaterial()->mainColor().a;
}

bool FinishedPicture::Lay() {
  const DragLevelManager* board = _board.get();
  engine::MeshRenderer* sheet = _sheet.get();
  // The outermost ring of cells is left uncovered, so with fewer than three rows or columns the
  // scale below would be zero or negative.
  if (!board || !sheet || board->_rows < 3 || board->_columns < 3) return false;
  // The board's cells show the picture as the world's ground: the sheet takes the same mapping.
  const engine::MeshRenderer* cell = nullptr;
  for (const auto& row : board->_slots)
    for (const engine::Ref<Slot>& slot : row)
      if (!cell && slot) cell = slot->_meshRenderer.get();
  if (!cell || !cell->drawnMaterial()) return false;
  const engine::Material& picture = *cell->drawnMaterial();
  engine::Material& material = sheet->material();
  material.setMainTexture(picture.mainTexture());
  if (picture.imageRatio()) material.setVector(engine::Material::kImageRatio, *picture.imageRatio());
  engine::Transform& t = sheet->transform();
  t.setPosition({1.0f, _height, 1.0f});
  // A board of 8 columns and 10 rows gets a 6 by 8 sheet, from corner (1, 1) to (7, 9).
  t.setLocalScale({static_cast<float>(board->_columns - 2), 1.0f, static_cast<float>(board->_rows - 2)});
  return true;
}

void FinishedPicture::SetShown(float shown) {
  engine::MeshRenderer* sheet = _sheet.get();
  if (!sheet) return;
  engine::Material& material = sheet->material();
  engine::Color color = material.mainColor();
  color.a = shown;
  material.setMainColor(color);
}

void FinishedPicture::Reveal(bool atOnce) {
  fade_.kill(false);
  if (!Lay()) return;
  if (atOnce) {
    SetShown(1.0f);
    _sheet->sceneObject().setActive(true);
    return;
  }
  // Nothing is drawn until the fade begins.
  const engine::Ref<FinishedPicture> self(this);
  // With the default values the fade starts 1.7 seconds after the win and the sheet is whole at
  // 2.7.
  fade_ = engine::tween::delayedCall(engine(), _revealDelay, [self] {
    if (FinishedPicture* f = self.get()) f->Fade();
  });
}

void FinishedPicture::Fade() {
  engine::MeshRenderer* sheet = _sheet.get();
  if (!sheet) return;
  // Alpha goes to zero before the sheet is activated, and the fade takes its start from Shown.
  SetShown(0.0f);
  sheet->sceneObject().setActive(true);
  const engine::Ref<FinishedPicture> self(this);
  fade_ = engine::tween::to(
              *this, [self] { return self ? self->Shown() : 1.0f; },
              [self](float shown) {
                if (FinishedPicture* f = self.get()) f->SetShown(shown);
              },
              1.0f, _revealDuration)
              .setEase(engine::Ease::InOutSine);
}

void FinishedPicture::Hide() {
  fade_.kill(false);
  SetShown(0.0f);
  if (engine::MeshRenderer* sheet = _sheet.get(); sheet && sheet->sceneObject().activeSelf())
    sheet->sceneObject().setActive(false);
}

}  // namespace tq::vorn::game
