#pragma once
// DragLevelManager: the board manager. It builds a level from its record (board slots, border and
// filler cubes, spawn slots, every piece), places the camera, deals the waiting stacks onto the
// spawn slots, counts completed cells and ends, clears and replaces levels.
//
// Bad level data never stops the game: a record that is missing, cannot be built or cannot be won is
// logged with its file and the reason, and the next level number whose record loads is built instead
// and becomes the stored Level; a camera file or entry that cannot be used is logged and the board
// framed by DefaultCameraPlacement.
//
// What keeps track of a level beside the board listens to its moments (OnLevelWon, OnLevelCleared,
// ...): LevelSaver writes the level in progress at every settle point, and LevelRestore, through
// OnLevelWanted, builds the level in play as it was left in place of a fresh deal: a saved level in
// progress at launch, and the level made from the player's picture, for which the numbered level is
// put aside as it stands.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/sprite.h"
#include "engine/scene/object_template.h"
#include "engine/scene/ref.h"
#include "engine/core/listeners.h"
#include "framework/core/BaseManager.h"
#include "game/board/CameraPlacement.h"
#include "game/board/LevelLoading.h"
#include "game/flow/IModelInjectable.h"
#include "game/model/WrapperLevelData.h"

namespace engine {
class MeshRenderer;
class SceneObject;
class Texture;
class VirtualCamera;
}  // namespace engine

namespace tq::vorn::game {

class GameModel;
class EventPieceComplete;
class Piece;
class Slot;

class DragLevelManager : public framework::core::BaseManager, public IModelInjectable {
 public:
  // Size of one cell in the manager's local space.
  float _templateScale = 1.0f;
  std::shared_ptr<GameModel> _gameModel;
  engine::ObjectTemplate _defaultCubeTemplate;  // border cube
  engine::ObjectTemplate _dummyCubeTemplate;    // filler cube
  // Every cube of the level and every piece of a pre-filled cell.
  std::vector<engine::Ref<engine::SceneObject>> _defaultCubes;
  engine::ObjectTemplate _slotTemplate;       // board slot (root carries a Slot)
  engine::ObjectTemplate SpawnSlotTemplate;   // spawn slot (root carries a Slot)
  engine::ObjectTemplate _pieceTemplate;      // piece (root carries a Piece)
  // Cells to complete to win, and cells completed so far.
  int _pieceCount = 0;
  int _complatedPieceCount = 0;
  // Every piece made for the level.
  std::vector<engine::Ref<Piece>> _pieces;
  // _slots[r - 1][c - 1] holds the board slot of interior cell (r, c); _rows arrays of _columns
  // entries, the last two arrays and the last two entries of each stay empty.
  std::vector<std::vector<engine::Ref<Slot>>> _slots;
  std::vector<engine::Ref<Slot>> _SpawnSlots;  // left to right
  int _rows = 0;                                // border ring included
  int _columns = 0;
  engine::Ref<engine::VirtualCamera> _virtualCamera;
  // Parent pieces not dealt yet, in file order; consumed by ReLoad.
  std::vector<engine::Ref<Piece>> _parentPieces;
  // Every parent piece the player places, in file order; never consumed (the tutorial reads it).
  std::vector<engine::Ref<Piece>> _parentPiecesTutorial;
  // Optional, set in the scene: the ground beyond the filler margin, out to the edges of any window.
  // Every level gives it the filler picture, mapped as the filler cubes map it, so the two meet
  // without a seam.
  engine::Ref<engine::MeshRenderer> _backdrop;
  // Pictures and filler pictures, indexed by the record's Type.
  std::vector<std::shared_ptr<engine::Sprite>> _sprites;
  std::vector<std::shared_ptr<engine::Sprite>> _dummysprites;
  // Picture pixels per board cell.
  float _matResoultion = 128.0f;
  // Builds levels that cannot be won (no stacks, or a cell that gets fewer than nine pieces) instead
  // of refusing them: for trying out a level while it is written, and for test boards that exercise
  // the drag and drop on a few stacks. Off in the game.
  bool _buildUnwinnableLevels = false;

  void InjectModel(std::shared_ptr<GameModel> gameModel) override;
  void Receive(const framework::core::BaseEventArgs& baseEventArgs) override;

  // Builds the level of that record. A record that cannot be built or won is logged and builds nothing.
  void CreateLevel(const WrapperLevelData& wld);
  // Builds the level with that number, or the next one whose record loads and validates (logged; it
  // becomes the stored Level); nothing, with an error, when no level of a whole cycle loads. Returns
  // the number built. `first`, when given, is the read of `level` already made; it is not read again.
  std::optional<int> CreateLevelFor(int level, LoadedLevel* first = nullptr);
  // Builds a record that passed CheckLevel, from `source` (none for a bare record). Once its stacks are made and announced,
  // `arrange` (when given) may place them as a saved level left them: when it returns true the level
  // is resumed (OnLevelResumed), with no deal and no analytics start; otherwise the first stacks are
  // dealt. True when it was arranged.
  bool BuildLevel(const WrapperLevelData& wld, const LevelPictures& pictures, std::optional<LevelSource> source,
                  const std::function<bool()>& arrange = {});
  // A new inactive piece under the manager; with a parent, stacked into it at its position.
  engine::Ref<Piece> CreatPiece(int pieceType, engine::Ref<Piece> parentPiece);
  // Deals waiting stacks, in file order, onto the empty spawn slots, left to right.
  void ReLoad();
  // Grows go from its cell's centre over 0.3 s on a temporary pivot, then puts it back under its parent.
  void ReLoadAnim(engine::SceneObject& go);
  // May the stack of selectedPiece be put on slot (or next to piece)? The drop rule (LookSlots.cpp).
  bool LookSlots(engine::Ref<Piece> selectedPiece, engine::Ref<Piece> piece, engine::Ref<Slot> slot) const;
  // The board slot whose SlotId is slotId (the cell a stack belongs to), or null when the board has none.
  engine::Ref<Slot> SlotOfId(int slotId) const;
  // The slot of a target cell index (sign ignored), or null when outside the board.
  engine::Ref<Slot> SlotOfTarget(int targetIndex) const;
  // Counts a completed cell, shakes the camera after shakeTime, wins at the last cell.
  void PieceComplete(const EventPieceComplete& pc);
  // A level rebuilt won picks up after its win: frozen, its win screen shown, and its win reported
  // when the log does not hold it yet.
  void ResumeWin();
  // No piece can be selected or dragged afterwards.
  void CloseBySelectable();
  // Ends the level as failed when a cell can no longer be completed: no choice of the stacks of its
  // own still to place (on the spawn row or waiting) makes exactly nine with what stands on it. The
  // pieces are frozen and EventLevelFailed goes up, so that the fail screen offers a retry. Run
  // whenever the board has settled after a landing (ReLoad); once a level.
  void CheckLevelCanBeWon();
  // The level in play can no longer be won (CheckLevelCanBeWon found so).
  bool IsLevelFailed() const { return _failed; }
  // Kills every tween and destroys every object of the level, and says so (OnLevelCleared).
  void ClearLevel();
  // The same, telling nobody: the level gives way to another that is built at once.
  void DestroyLevel();
  void NextLevel();
  void RetryLevel();
  void RestartLevel();

  // Where the level in play comes from; nothing when it was built from a record.
  const std::optional<LevelSource>& Source() const { return _levelSource; }
  // The level in play is made from the player's picture.
  bool IsPlayerLevel() const { return _levelSource && _levelSource->player; }
  // What names the level in play's source: its level file, or "your picture 'NAME'"; empty for a
  // level built from a record.
  std::string LevelFile() const { return _levelSource ? _levelSource->file : std::string(); }
  // The analytics id of the level in play: LevelProgressionId of the stored Level, or, for the
  // player's level, PlayerLevelProgressionId of its record.
  std::string ProgressionId() const;
  // Every cell of the level in play is complete.
  bool IsWon() const { return _pieceCount > 0 && _complatedPieceCount >= _pieceCount; }
  // The level in play was rebuilt as a saved level left it.
  bool IsResumedLevel() const { return _resumed; }

  // Moments of a level's life for what keeps track of it beside the board, each raised once the
  // board's own work for it is done (the win: see below).
  // The level was rebuilt as it was left.
  engine::Listeners<> OnLevelResumed{"an OnLevelResumed listener"};
  // The last cell is complete; raised just before the win is reported to analytics.
  engine::Listeners<> OnLevelWon{"an OnLevelWon listener"};
  // A cell can no longer be completed; raised before the failure goes up to the screens.
  engine::Listeners<> OnLevelFailed{"an OnLevelFailed listener"};
  // The level was cleared for another (restart, retry, next level), and the level number the next
  // build plays is stored.
  engine::Listeners<> OnLevelCleared{"an OnLevelCleared listener"};

  // Where the board is about to deal the stored Level afresh, and why; a listener that builds the
  // level in play instead (picked up where it was left, or the player's own) sets `built`, and the
  // board builds nothing more.
  struct LevelWanted {
    enum class Moment {
      Start,              // the board's first frame
      AfterPlayerLevel,   // the level made from the player's picture was won and is done with
      ReplayPlayerLevel,  // it is retried or restarted
    };
    Moment moment;
    bool built = false;
  };
  engine::Listeners<LevelWanted&> OnLevelWanted{"an OnLevelWanted listener"};

 protected:
  void onStart() override;

 private:
  // Builds the stored Level, unless a listener of OnLevelWanted builds the level in play for `moment`.
  void BuildWantedLevel(LevelWanted::Moment moment);

  std::optional<LevelSource> _levelSource;
  bool _resumed = false;
  bool _failed = false;
};


// Ends go's pop-in now if it is still growing: go is full size, back under its parent, and the
// pivot goes. A finger that takes a stack early then moves the stack itself, not a shrunken copy.
void EndReLoadAnim(engine::SceneObject& go);

// The analytics id of a level: "LevelID " and the number with at least five digits ("LevelID 00012").
std::string LevelProgressionId(int level);
// The analytics id of a level made from the player's picture: "PlayerLevel " and the first eight
// hexadecimal digits of the digest of its store text ("PlayerLevel 3fa2c01e"): one id per picture and board.
std::string PlayerLevelProgressionId(const std::string& digest);

}  // namespace tq::vorn::game
