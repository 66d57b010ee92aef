#include "game/board/LevelCapture.h"

#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"

namespace tq::vorn::game {

namespace {

// Where a piece comes from in the level file, in the order the board makes the pieces.
struct PieceOrigin {
  int parent = 0;     // the place of its stack's parent piece
  int slotId = 0;     // the board slot its stack belongs to
  int dealtAs = -1;   // its stack's place in LevelData; -1 for a stack of FullSlots
};

void SetCollider(Piece& piece, bool enabled) {
  if (engine::BoxCollider* collider = piece.collider.get()) collider->setEnabled(enabled);
}

}  // namespace

std::optional<SavedLevel> CaptureLevel(const DragLevelManager& board) {
  const std::optional<LevelSource>& source = board.Source();
  const std::vector<engine::Ref<Piece>>& pieces = board._pieces;
  if (!source || pieces.empty()) return std::nullopt;
  // A failed level has nothing to pick up again; a won one is kept until the next level is stored.
  if (board.IsLevelFailed()) return std::nullopt;
  std::unordered_map<const Piece*, int> places;
  places.reserve(pieces.size());
  for (std::size_t i = 0; i < pieces.size(); ++i) places.emplace(pieces[i].get(), static_cast<int>(i));

  SavedLevel saved;
  saved.Level = source->level;
  saved.File = source->file;
  saved.Digest = source->digest;
  saved.Completed = board._complatedPieceCount;
  const std::size_t toPlace = board._parentPiecesTutorial.size();
  saved.Dealt = static_cast<int>(toPlace - std::min(board._parentPieces.size(), toPlace));
  // A stack whose piece the board does not know cannot be named: better no save than a wrong one.
  const auto stackOn = [&](const Slot& slot, int place, std::vector<SavedStack>& into) {
    const Piece* parent = slot.piece.get();
    if (!parent) return true;
    // A spare dropped on a complete stack may have become its parent: the cell stays complete.
    bool complete = parent->IsComplated;
    for (const engine::Ref<Piece>& contained : parent->ContainPiece) complete = complete || (contained && contained->IsComplated);
    SavedStack stack{place, {}, complete};
    stack.Pieces.reserve(parent->ContainPiece.size() + 1);
    const auto name = [&](const Piece* piece) {
      const auto found = places.find(piece);
      if (found == places.end()) return false;
      stack.Pieces.push_back(found->second);
      return true;
    };
    if (!name(parent)) return false;
    for (const engine::Ref<Piece>& contained : parent->ContainPiece)
      if (!name(contained.get())) return false;
    into.push_back(std::move(stack));
    return true;
  };
  for (const auto& row : board._slots)
    for (const engine::Ref<Slot>& slot : row)
      if (slot && !stackOn(*slot, slot->SlotId, saved.Board)) {
        engine::log::error("a stack on the board holds a piece the board did not make; the level is not saved",
                           &slot->sceneObject());
        return std::nullopt;
      }
  for (std::size_t k = 0; k < board._SpawnSlots.size(); ++k)
    if (const Slot* slot = board._SpawnSlots[k].get(); slot && !stackOn(*slot, static_cast<int>(k), saved.Spawn)) {
      engine::log::error("a stack on the spawn row holds a piece the board did not make; the level is not saved",
                         &slot->sceneObject());
      return std::nullopt;
    }
  return saved;
}

std::optional<std::string> SavedLevelProblem(const DragLevelManager& board, const WrapperLevelData& wld,
                                             const SavedLevel& saved) {
  const std::vector<engine::Ref<Piece>>& pieces = board._pieces;
  const std::vector<engine::Ref<Slot>>& spawnSlots = board._SpawnSlots;
  // The pieces as BuildStacks made them: LevelData's stacks, then FullSlots', each parent first.
  std::vector<PieceOrigin> origins;
  const auto addStacks = [&](const std::vector<std::vector<int>>& lists, bool dealt) {
    for (std::size_t n = 0; n < lists.size(); ++n) {
      const Slot* slot = lists[n].size() >= 2 ? board.SlotOfTarget(lists[n].back()).get() : nullptr;
      if (!slot) continue;
      const int parent = static_cast<int>(origins.size());
      for (std::size_t k = 0; k + 1 < lists[n].size(); ++k)
        origins.push_back({parent, slot->SlotId, dealt ? static_cast<int>(n) : -1});
    }
  };
  addStacks(wld.LevelData, true);
  addStacks(wld.FullSlots, false);
  if (origins.size() != pieces.size())
    return fmt::format("the board made {} pieces where its file gives {}", pieces.size(), origins.size());
  for (const engine::Ref<Piece>& piece : pieces)
    if (!piece) return "a piece of the board was destroyed";

  const int stacksToDeal = static_cast<int>(board._parentPiecesTutorial.size());
  if (saved.Dealt < 0 || saved.Dealt > stacksToDeal)
    return fmt::format("it dealt {} stacks of the {} there are", saved.Dealt, stacksToDeal);
  // All of them: the level was won, and is kept until the next one is stored.
  if (saved.Completed < 0 || saved.Completed > board._pieceCount)
    return fmt::format("it counts {} cells complete of the {} that win the level", saved.Completed, board._pieceCount);

  std::vector<bool> placed(origins.size(), false);
  std::vector<int> boardSlotsTaken;
  std::vector<bool> spawnSlotsTaken(spawnSlots.size(), false);
  const auto checkStack = [&](const SavedStack& stack, bool onBoard, std::size_t i) -> std::optional<std::string> {
    const std::string where = fmt::format("{}[{}]", onBoard ? "Board" : "Spawn", i);
    if (stack.Pieces.empty()) return where + " holds no piece";
    for (const int p : stack.Pieces) {
      if (p < 0 || static_cast<std::size_t>(p) >= origins.size())
        return fmt::format("{} names piece {}, and the board has {}", where, p, origins.size());
      if (placed[static_cast<std::size_t>(p)]) return fmt::format("{} names piece {} a second time", where, p);
      placed[static_cast<std::size_t>(p)] = true;
    }
    const PieceOrigin& parent = origins[static_cast<std::size_t>(stack.Pieces.front())];
    if (parent.parent != stack.Pieces.front())
      return fmt::format("{} stands on piece {}, which is no stack's parent piece", where, stack.Pieces.front());
    for (const int p : stack.Pieces)
      if (origins[static_cast<std::size_t>(p)].slotId != parent.slotId)
        return fmt::format("{} mixes pieces of two cells", where);
    if (onBoard) {
      if (stack.Slot != parent.slotId)
        return fmt::format("{} stands on board slot {}, but its pieces belong to slot {}", where, stack.Slot,
                           parent.slotId);
      if (std::find(boardSlotsTaken.begin(), boardSlotsTaken.end(), stack.Slot) != boardSlotsTaken.end())
        return fmt::format("{} stands on board slot {}, which another stack stands on", where, stack.Slot);
      boardSlotsTaken.push_back(stack.Slot);
      return std::nullopt;
    }
    if (stack.Slot < 0 || static_cast<std::size_t>(stack.Slot) >= spawnSlots.size() ||
        !spawnSlots[static_cast<std::size_t>(stack.Slot)])
      return fmt::format("{} stands on spawn slot {}, and the board has {}", where, stack.Slot, spawnSlots.size());
    if (spawnSlotsTaken[static_cast<std::size_t>(stack.Slot)])
      return fmt::format("{} stands on spawn slot {}, which another stack stands on", where, stack.Slot);
    spawnSlotsTaken[static_cast<std::size_t>(stack.Slot)] = true;
    if (stack.Complete) return where + " is complete away from its cell";
    for (const int p : stack.Pieces)
      if (origins[static_cast<std::size_t>(p)].dealtAs < 0)
        return fmt::format("{} holds piece {}, which stands on its cell from the start", where, p);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < saved.Board.size(); ++i)
    if (auto problem = checkStack(saved.Board[i], true, i)) return problem;
  for (std::size_t i = 0; i < saved.Spawn.size(); ++i)
    if (auto problem = checkStack(saved.Spawn[i], false, i)) return problem;
  // The count of complete cells is what wins the level: it must be the board's own. A stack of nine
  // with a dealt piece completed its cell when it settled; one of FullSlots alone stood there from
  // the start and is not counted.
  int completeCells = 0;
  for (std::size_t i = 0; i < saved.Board.size(); ++i) {
    const SavedStack& stack = saved.Board[i];
    const bool dealtHere = std::any_of(stack.Pieces.begin(), stack.Pieces.end(), [&](int p) {
      return origins[static_cast<std::size_t>(p)].dealtAs >= 0;
    });
    if (stack.Complete) {
      ++completeCells;
      if (stack.Pieces.size() < 9)
        return fmt::format("Board[{}] is complete with {} pieces; a cell completes with nine", i, stack.Pieces.size());
    } else if (stack.Pieces.size() == 9 && dealtHere) {
      return fmt::format("Board[{}] holds the nine pieces of its cell but is not complete", i);
    }
  }
  if (completeCells != saved.Completed)
    return fmt::format("it counts {} cells complete where its board has {}", saved.Completed, completeCells);

  // Every piece dealt or there from the start stands somewhere; every piece still to deal waits.
  for (std::size_t p = 0; p < origins.size(); ++p) {
    const bool waits = origins[p].dealtAs >= saved.Dealt;
    if (placed[p] == waits)
      return waits ? fmt::format("piece {} is in a stack before its stack was dealt", p)
                   : fmt::format("piece {} is in no stack", p);
  }
  return std::nullopt;
}

void ArrangeSavedLevel(DragLevelManager& board, const SavedLevel& saved) {
  const std::vector<engine::Ref<Piece>>& pieces = board._pieces;
  for (const auto& row : board._slots)
    for (const engine::Ref<Slot>& slot : row)
      if (Slot* s = slot.get()) s->piece = nullptr;
  for (const engine::Ref<Slot>& slot : board._SpawnSlots)
    if (Slot* s = slot.get()) s->piece = nullptr;

  const auto place = [&](const SavedStack& stack, Slot& slot) {
    Piece& parent = *pieces[static_cast<std::size_t>(stack.Pieces.front())];
    parent.ContainPiece.clear();
    for (std::size_t k = 1; k < stack.Pieces.size(); ++k)
      parent.ContainPiece.push_back(pieces[static_cast<std::size_t>(stack.Pieces[k])]);
    parent.slot = &slot;
    parent.IsComplated = stack.Complete;
    slot.piece = &parent;
    // Full size and at rest on the slot at once: what was dealt before does not grow in again.
    const glm::vec3 at = slot.transform().position();
    for (const int p : stack.Pieces) {
      Piece& piece = *pieces[static_cast<std::size_t>(p)];
      piece.transform().setPosition(at);
      piece.sceneObject().setActive(true);
      SetCollider(piece, &piece == &parent && slot.SlotId == -1);
    }
  };
  for (const SavedStack& stack : saved.Board)
    for (const auto& row : board._slots)
      for (const engine::Ref<Slot>& slot : row)
        if (Slot* s = slot.get(); s && s->SlotId == stack.Slot) place(stack, *s);
  for (const SavedStack& stack : saved.Spawn) place(stack, *board._SpawnSlots[static_cast<std::size_t>(stack.Slot)]);

  board._parentPieces.assign(board._parentPiecesTutorial.begin() + saved.Dealt, board._parentPiecesTutorial.end());
  board._complatedPieceCount = saved.Completed;
  // A board the game saved has no empty spawn slot while stacks wait; one that has gets them now.
  board.ReLoad();
}

}  // namespace tq::vorn::game
