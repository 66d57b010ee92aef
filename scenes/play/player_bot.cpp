/*
 * Plays by a small state machine that tick() advances once per engine frame. A tick either sends
 * the next frame of a gesture already scripted, or reads the board and decides what to do. Normal
 * play goes from Choosing through Dragging and Settling back to Choosing, while a finished board
 * leads to Won and a timeout to Stuck. A newly seen level resets the machine and appends a report,
 * and the last report is the one the other methods update.
 */
#include "scenes/play/player_bot.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/camera/camera.h"
#include "engine/camera/cameras.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/DragManager.h"
#include "game/model/GameModel.h"

namespace scenes {
namespace {

using tq::vorn::game::DragLevelManager;
using tq::vorn::game::DragManager;
using tq::vorn::game::Piece;
using tq::vorn::game::Slot;

// Where a slot's cell centre shows on screen: a piece's corner stands on its slot's corner.
glm::vec2 cellCentreOnScreen(const engine::Camera& camera, const Slot& slot) {
  const glm::vec3 screen = camera.worldToScreenPoint(slot.CellCentre());
  return {screen.x, screen.y};
}

// Fully grown: not inside the pop-in that deals it.
bool grown(const Piece& piece) {
  // The lossy scale includes the parents' scales, so a pop-in run on a parent counts as well.
  // Height is not looked at.
  const glm::vec3 scale = piece.transform().lossyScale();
  return std::abs(scale.x - 1.0f) < 1e-3f && std::abs(scale.z - 1.0f) < 1e-3f;
}

// Searches the whole grid by id and skips empty refs; null means no board slot carries the id.
Slot* boardSlotWithId(const DragLevelManager& board, int slotId) {
  for (const auto& row : board._slots)
    for (const engine::Ref<Slot>& slot : row)
      if (Slot* s = slot.get(); s && s->SlotId == slotId) return s;
  return nullptr;
}

// The frames to wait between two taps of the next-level button that did not take.
constexpr int kRetapFrames = 30;

}  // namespace

PlayerBot::PlayerBot(engine::Engine& engine, PlayerBotSettings settings)
    : engine_(engine), settings_(settings) {
  // At least one move frame, or queueDrag would script the release with no movement before it.
  if (settings_.dragFrames < 1) settings_.dragFrames = 1;
}

int PlayerBot::levelsWon() const {
  int won = 0;
  for (const LevelReport& r : reports_) won += r.won ? 1 : 0;
  return won;
}

bool PlayerBot::play(int levels, long long maxFrames) {
  // The limits are tested before each frame, so a maxFrames of 0 runs nothing. The tick comes
  // first so its pointer events are queued when the frame runs.
  for (long long i = 0; i < maxFrames && levelsWon() < levels && !engine_.quitRequested(); ++i) {
    tick();
    engine_.runFrame();
  }
  return levelsWon() >= levels;
}

bool PlayerBot::findManagers() {
  engine::Scene& scene = engine_.scene();
  // Looked up only while a ref is empty, so ticking can begin before the managers exist.
  if (!board_) board_ = scene.findObjectOfType<DragLevelManager>();
  if (!drag_) drag_ = scene.findObjectOfType<DragManager>();
  return board_ && drag_;
}

void PlayerBot::tick() {
  // Counted ahead of the early returns below, so frames spent dragging count towards the level
  // too. A won level's count stays fixed.
  if (!reports_.empty() && !reports_.back().won) ++reports_.back().frames;
  // A gesture under way goes on whatever the board does meanwhile: a finger cannot vanish.
  if (!script_.empty()) {
    for (const engine::PointerEvent& event : script_.front()) engine_.queuePointer(event);
    script_.pop_front();
    return;
  }
  if (!findManagers()) return;
  beginLevelIfNew();
  if (reports_.empty()) return;
  // A win is accepted from any other state, including Stuck; the state test keeps it from being
  // recorded twice.
  if (state_ != State::Won && levelWon()) {
    reports_.back().won = true;
    state_ = State::Won;
  }
  switch (state_) {
    case State::Choosing: choose(); break;
    // Reached only once the script has run dry, so the release went out on an earlier tick. With 6
    // drag frames the press is tick 1, the moves are ticks 2 to 7, the release is tick 8, and
    // settling starts on tick 9.
    case State::Dragging: state_ = State::Settling; settle(); break;
    case State::Settling: settle(); break;
    case State::Won: tapNextLevel(); break;
    case State::Stuck: break;
  }
}

void PlayerBot::beginLevelIfNew() {
  const DragLevelManager& board = *board_;
  // Nothing is built before the board's first frame.
  if (board._pieces.empty()) return;
  // The address is only compared, not followed. Together with the level number it tells levels
  // apart: a rebuilt board with the same number can show by its address, and a reused address by
  // its number.
  const void* identity = board._pieces.front().address();
  const int level = drag_->gameModel() ? drag_->gameModel()->Level() : -1;
  if (!reports_.empty() && identity == levelIdentity_ && reports_.back().level == level) return;
  levelIdentity_ = identity;
  reports_.push_back(LevelReport{level, board.IsPlayerLevel() ? board.LevelFile() : std::string(), 0, 0, false});
  state_ = State::Choosing;
  idleFrames_ = 0;
  problem_.clear();
  nextLevelTapFrame_ = -1;
}

bool PlayerBot::levelWon() const {
  const DragLevelManager& board = *board_;
  // The first test matters before the counts are set, when 0 >= 0 would pass for a win.
  return board._pieceCount > 0 && board._complatedPieceCount >= board._pieceCount;
}

void PlayerBot::choose() {
  // While the tutorial shows the move, or anything is still held, the finger waits.
  if (!engine_.input().enabled() || drag_->isTouching()) {
    // Restarting the count keeps a long tutorial or a held stack from adding up to a timeout.
    idleFrames_ = 0;
    return;
  }
  const engine::Camera* camera = engine_.cameras().main();
  if (!camera) return;
  const DragLevelManager& board = *board_;
  for (const engine::Ref<Slot>& spawnRef : board._SpawnSlots) {
    Slot* spawn = spawnRef.get();
    if (!spawn) continue;
    Piece* piece = spawn->piece.get();
    if (!piece || !piece->CanBePickedUp() || !grown(*piece)) continue;
    Slot* own = boardSlotWithId(board, piece->SlotId);
    // A stack whose own slot is not on the board is passed over, and the next spawn slot is tried.
    if (!own) continue;
    // Two parents of the same segment type do not merge: the drop would leave both stacks on one cell.
    if (const Piece* standing = own->piece.get(); standing && standing->segmentType == piece->segmentType) continue;
    idleFrames_ = 0;
    queueDrag(cellCentreOnScreen(*camera, *spawn), cellCentreOnScreen(*camera, *own));
    ++reports_.back().drops;
    state_ = State::Dragging;
    return;
  }
  // With the default limit of 600 the bot gives up on the 601st such tick; finding a stack sets
  // the count back to 0.
  if (++idleFrames_ > settings_.settleTimeoutFrames) fail("no dealt stack can be placed");
}

void PlayerBot::queueDrag(glm::vec2 from, glm::vec2 to) {
  const auto event = [this](engine::PointerEvent::Type type, glm::vec2 at) {
    return std::vector<engine::PointerEvent>{engine::PointerEvent{type, settings_.finger, at}};
  };
  // The press goes out this frame; the moves and the release follow one frame each.
  engine_.queuePointer(engine::PointerEvent{engine::PointerEvent::Type::Down, settings_.finger, from});
  for (int i = 1; i <= settings_.dragFrames; ++i) {
    // Runs from 1/n to exactly 1, so the last move is already on the target when the release
    // follows. From x = 100 to 400 in 6 frames the moves are at 150, 200, 250, 300, 350 and 400.
    const float t = static_cast<float>(i) / static_cast<float>(settings_.dragFrames);
    script_.push_back(event(engine::PointerEvent::Type::Move, from + (to - from) * t));
  }
  script_.push_back(event(engine::PointerEvent::Type::Up, to));
  settleFrames_ = 0;
}

bool PlayerBot::settled() const {
  // The hold and the release tween must both be over, and then every stack on a spawn slot must be
  // fully grown. Empty spawn slots do not hold it up.
  if (drag_->isTouching() || drag_->TweenDeSelectedPiece.isActive()) return false;
  for (const engine::Ref<Slot>& spawn : board_->_SpawnSlots)
    if (const Piece* piece = spawn ? spawn->piece.get() : nullptr; piece && !grown(*piece)) return false;
  return true;
}

void PlayerBot::settle() {
  if (settled()) {
    state_ = State::Choosing;
    return;
  }
  if (++settleFrames_ > settings_.settleTimeoutFrames) fail("a dropped stack never settled");
}

void PlayerBot::tapNextLevel() {
  if (!settings_.tapNextLevel) return;
  engine::SceneObject* object = engine_.scene().find(kNextLevelButtonName);
  const engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
  const engine::RectTransform* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
  // The button may not be there or not be pressable yet, so the bot simply tries again next tick;
  // this state has no timeout.
  if (!button || !rect || !button->isActiveAndEnabled() || !button->interactable()) return;
  const int frame = static_cast<int>(engine_.time().frameCount());
  // A tap at frame 100 blocks another until frame 130; -1 means no tap yet on this level.
  if (nextLevelTapFrame_ >= 0 && frame - nextLevelTapFrame_ < kRetapFrames) return;
  nextLevelTapFrame_ = frame;
  const glm::vec2 at = rect->screenBounds().center();
  engine_.queuePointer(engine::PointerEvent{engine::PointerEvent::Type::Down, settings_.finger, at});
  // The release waits in the script for the next tick, so press and release fall in separate
  // frames.
  script_.push_back({engine::PointerEvent{engine::PointerEvent::Type::Up, settings_.finger, at}});
}

// Needs a current report, which tick() ensures before it reaches the states that call this.
void PlayerBot::fail(std::string problem) {
  problem_ = std::move(problem);
  state_ = State::Stuck;
  engine::log::warning(fmt::format("PlayerBot: {} on level {}; it waits for the next level", problem_, reports_.back().level));
}

}  // namespace scenes
