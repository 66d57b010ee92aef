// Picking a level up where it was left: the board as it stands, for saving, and the board rebuilt
// from a saved level at launch.
#include <algorithm>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene_object.h"
#include "game/board/DragLevelManager.h"
#include "game/board/Piece.h"
#include "game/board/SavedLevel.h"
#include "game/board/Slot.h"
#include "game/model/GameModel.h"

namespace tq::vorn::game {

namespace {

// Where a piece comes from in the level file, in the order the board makes the pieces.
struct PieceOrigin {
  // An index into _pieces. Stacks of three and two pieces give 0, 0, 0, 3, 3, so a piece is a
  // parent exactly when this equals its own index.
  int parent = 0;     // the place of its stack's parent piece
  int slotId = 0;     // the board slot its stack belongs to
  // Compared with the saved Dealt count to tell whether the stack should be on the board yet; -1
  // lies below every valid count, so such a stack never waits.
  int dealtAs = -1;   // its stack's place in LevelData; -1 for a stack of FullSlots
};

void SetCollider(Piece& piece, bool enabled) {
  if (engine::BoxCollider* collider = piece.collider.get()) collider->setEnabled(enabled);
}

}  // namespace

std::optional<SavedLevel> DragLevelManager::CaptureLevel() const {
  if (!_levelSource || _pieces.empty()) return std::nullopt;
  // A failed level has nothing to pick up again; a won one is kept until the next level is stored.
  if (_failed) return std::nullopt;
  std::unordered_map<const Piece*, int> places;
  places.reserve(_pieces.size());
  for (std::size_t i = 0; i < _pieces.size(); ++i) places.emplace(_pieces[i].get(), static_cast<int>(i));

  SavedLevel saved;
  saved.Level = _levelSource->level;
  saved.File = _levelSource->file;
  saved.Digest = _levelSource->digest;
  saved.Completed = _complatedPieceCount;
  saved.Dealt = static_cast<int>(_parentPiecesTutorial.size() - std::min(_parentPieces.size(), _parentPiecesTutorial.size()));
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
  for (const auto& row : _slots)
    for (const engine::Ref<Slot>& slot : row)
      if (slot && !stackOn(*slot, slot->SlotId, saved.Board)) {
        engine::log::error("a stack on the board holds a piece the board did not make; the level is not saved",
                           &slot->sceneObject());
        return std::nullopt;
      }
  for (std::size_t k = 0; k < _SpawnSlots.size(); ++k)
    if (const Slot* slot = _SpawnSlots[k].get(); slot && !stackOn(*slot, static_cast<int>(k), saved.Spawn)) {
      engine::log::error("a stack on the spawn row holds a piece the board did not make; the level is not saved",
                         &slot->sceneObject());
      return std::nullopt;
    }
  return saved;
}

bool DragLevelManager::ResumeSavedLevel() {
  if (!_gameModel) return false;
  const std::optional<std::string> text = _gameModel->LevelInProgress();
  if (!text) return false;
  const int level = _gameModel->Level();
  const auto drop = [&](const std::string& why) {
    engine::log::warning(
        fmt::format("the saved level in progress {}; it is dropped and level {} starts afresh", why, level),
        &sceneObject());
    _gameModel->ClearLevelInProgress();
    return false;
  };
  SavedLevelRead read = ReadSavedLevel(*text);
  if (!read.level) return drop("cannot be read: " + read.problem);
  const SavedLevel& saved = *read.level;
  if (saved.Level != level) {
    // The won level the player went on from: the game was ended after the next level was stored and
    // before the win was let go of.
    if (saved.IsWon() && saved.Level == level - 1) {
      engine::log::info(fmt::format("level {} was won and left for level {}; its saved board is let go of", saved.Level,
                                    level),
                        &sceneObject());
      _gameModel->ClearLevelInProgress();
      return false;
    }
    return drop(fmt::format("is of level {}, not of the stored level {}", saved.Level, level));
  }
  LoadedLevel loaded;
  loaded.record = LoadLevelData(level, loaded.source);
  // The level's file was read for the saved level: the level is dealt from that read, not a second one.
  const auto dropAndDeal = [&](const std::string& why) {
    drop(why);
    CreateLevelFor(level, &loaded);
    return true;
  };
  if (!loaded.record) return dropAndDeal(fmt::format("is of {}, which no longer gives a level", saved.File));
  if (loaded.source.file != saved.File || loaded.source.digest != saved.Digest)
    return dropAndDeal(fmt::format("was played on another {} than the data folder holds now", saved.File));

  _levelSource = std::move(loaded.source);
  const WrapperLevelData& record = *loaded.record;
  if (!BuildLevel(record, PicturesOf(record), &saved)) {
    _gameModel->ClearLevelInProgress();
    return true;
  }
  int toPlace = static_cast<int>(_parentPieces.size());
  for (const engine::Ref<Slot>& spawn : _SpawnSlots)
    if (spawn && spawn->piece) ++toPlace;
  engine::log::info(fmt::format("level {} resumed where it was left: {} of {} cells complete, {} stacks to place", level,
                                _complatedPieceCount, _pieceCount, toPlace),
                    &sceneObject());
  OnLevelResumed.invoke(&sceneObject());
  if (IsWon()) ResumeWin();
  return true;
}

std::optional<std::string> DragLevelManager::SavedLevelProblem(const WrapperLevelData& wld,
                                                               const SavedLevel& saved) const {
  // The pieces as BuildStacks made them: LevelData's stacks, then FullSlots', each parent first.
  std::vector<PieceOrigin> origins;
  const auto addStacks = [&](const std::vector<std::vector<int>>& lists, bool dealt) {
    for (std::size_t n = 0; n < lists.size(); ++n) {
      const Slot* slot = lists[n].size() >= 2 ? SlotOfTarget(lists[n].back()).get() : nullptr;
      if (!slot) continue;
      const int parent = static_cast<int>(origins.size());
      for (std::size_t k = 0; k + 1 < lists[n].size(); ++k)
        origins.push_back({parent, slot->SlotId, dealt ? static_cast<int>(n) : -1});
    }
  };
  addStacks(wld.LevelData, true);
  addStacks(wld.FullSlots, false);
  if (origins.size() != _pieces.size())
    return fmt::format("the board made {} pieces where its file gives {}", _pieces.size(), origins.size());
  for (const engine::Ref<Piece>& piece : _pieces)
    if (!piece) return "a piece of the board was destroyed";

  const int stacksToDeal = static_cast<int>(_parentPiecesTutorial.size());
  if (saved.Dealt < 0 || saved.Dealt > stacksToDeal)
    return fmt::format("it dealt {} stacks of the {} there are", saved.Dealt, stacksToDeal);
  // All of them: the level was won, and is kept until the next one is stored.
  if (saved.Completed < 0 || saved.Completed > _pieceCount)
    return fmt::format("it counts {} cells complete of the {} that win the level", saved.Completed, _pieceCount);

  std::vector<bool> placed(origins.size(), false);
  std::vector<int> boardSlotsTaken;
  std::vector<bool> spawnSlotsTaken(_SpawnSlots.size(), false);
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
    if (stack.Slot < 0 || static_cast<std::size_t>(stack.Slot) >= _SpawnSlots.size() ||
        !_SpawnSlots[static_cast<std::size_t>(stack.Slot)])
      return fmt::format("{} stands on spawn slot {}, and the board has {}", where, stack.Slot, _SpawnSlots.size());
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

// Building has already put stacks on slots, so all slots are emptied first; otherwise a slot the
// save leaves empty would keep its piece.
void DragLevelManager::ArrangeSavedLevel(const SavedLevel& saved) {
  for (const auto& row : _slots)
    for (const engine::Ref<Slot>& slot : row)
      if (Slot* s = slot.get()) s->piece = nullptr;
  for (const engine::Ref<Slot>& slot : _SpawnSlots)
    if (Slot* s = slot.get()) s->piece = nullptr;

  const auto place = [&](const SavedStack& stack, Slot& slot) {
    Piece& parent = *_pieces[static_cast<std::size_t>(stack.Pieces.front())];
    // The contents given at building are replaced, since the saved stack may have taken in pieces
    // of other stacks.
    parent.ContainPiece.clear();
    for (std::size_t k = 1; k < stack.Pieces.size(); ++k)
      parent.ContainPiece.push_back(_pieces[static_cast<std::size_t>(stack.Pieces[k])]);
    // Stack and slot point at each other, so both links are set together.
    parent.slot = &slot;
    parent.IsComplated = stack.Complete;
    slot.piece = &parent;
    // Full size and at rest on the slot at once: what was dealt before does not grow in again.
    const glm::vec3 at = slot.transform().position();
    for (const int p : stack.Pieces) {
      Piece& piece = *_pieces[static_cast<std::size_t>(p)];
      piece.transform().setPosition(at);
      piece.sceneObject().setActive(true);
      // Only the parent of a stack on a slot with SlotId -1 gets its collider on; contained pieces
      // and stacks on board cells have it off.
      SetCollider(piece, &piece == &parent && slot.SlotId == -1);
    }
  };
  for (const SavedStack& stack : saved.Board)
    for (const auto& row : _slots)
      for (const engine::Ref<Slot>& slot : row)
        if (Slot* s = slot.get(); s && s->SlotId == stack.Slot) place(stack, *s);
  for (const SavedStack& stack : saved.Spawn) place(stack, *_SpawnSlots[static_cast<std::size_t>(stack.Slot)]);

  // With 20 stacks and Dealt at 6, entries 6 to 19 wait again in file order, the reverse of how
  // CaptureLevel worked out Dealt.
  _parentPieces.assign(_parentPiecesTutorial.begin() + saved.Dealt, _parentPiecesTutorial.end());
  // Set directly, not through PieceComplete, so cells finished earlier do not shake the camera
  // again.
  _complatedPieceCount = saved.Completed;
  // A board the game saved has no empty spawn slot while stacks wait; one that has gets them now.
  ReLoad();
}

}  // namespace tq::vorn::game
