// Building a level: the board, the cubes, the spawn slots, the pieces, and dealing the stacks.
#include "game/board/DragLevelManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "engine/camera/virtual_camera.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/finger_selectable.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/analytics.h"
#include "engine/tween/tween_runner.h"
#include "engine/tween/tweens.h"
#include "framework/utility/NumberText.h"
#include "game/board/CameraPlacement.h"
#include "game/board/Piece.h"
#include "game/board/Slot.h"
#include "game/drag/OrganizingDragTranslateAlong.h"
#include "game/flow/GameEvents.h"
#include "game/model/GameModel.h"
#include "game/model/LevelDataValidation.h"

namespace tq::vorn::game {

using framework::utility::NumberText;

namespace {

// glm takes a quaternion's w first, so this is the identity rotation and not a half turn about x.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// Marks the temporary pivot a dealt piece grows in on.
class ReLoadAnimPivot final : public engine::Component {};

// The renderer a cube or slot shows the picture with: on its root, else the first below it.
engine::MeshRenderer* RendererOf(engine::SceneObject& object) {
  if (auto* r = object.getComponent<engine::MeshRenderer>()) return r;
  return object.getComponentInChildren<engine::MeshRenderer>(true);
}

// Shared by slots, border cubes, filler cubes and the backdrop. Without a renderer it stops before
// touching the material, and the object stays on the board without its picture.
void SetPicture(engine::MeshRenderer* renderer, const std::shared_ptr<engine::Texture>& texture,
                const glm::vec4& imageRatio, engine::SceneObject& object, const char* what) {
  // Met by every cube of a build when a template lacks it: told once, then counted.
  PICSTACK_FAIL_IF_ONCE(!renderer, &object, "{} has no MeshRenderer to show the picture; give the template one", what);
  engine::Material& material = renderer->material();
  material.setTexture(engine::Material::kMainTexture, texture);
  material.setVector(engine::Material::kImageRatio, imageRatio);
}

// Frames the board: the camera file's placement for its size, or the default placement.
void PlaceCamera(DragLevelManager& board) {
  // Without a camera the function stops here, but BuildLevel carries on and builds the level under
  // whatever view the scene has.
  engine::VirtualCamera* camera = board._virtualCamera.get();
  PICSTACK_FAIL_IF(!camera, &board.sceneObject(), "DragLevelManager has no _virtualCamera; set it in the scene (the board is not framed)");
  std::optional<CameraData> data;
  std::string file = "LevelDatas/Camera.json";
  if (board._gameModel) {
    const CameraDataRead read = board._gameModel->ReadCameraDataList();
    file = read.file;
    // The board is still framed (by its size), so these are warnings for the data's author.
    if (!read.list)
      engine::log::warning(fmt::format("{} gives no placements: {}", read.file, read.problem), &board.sceneObject());
    for (const std::string& skipped : read.skipped)
      engine::log::warning(fmt::format("{}: {}; the entry is left out", read.file, skipped), &board.sceneObject());
    // The lookup goes by _rows and _columns with the border ring included, so both must be set
    // before PlaceCamera runs. It yields nothing when no entry fits, which leads to the default
    // placement below.
    data = read.PlacementFor(board._rows, board._columns);
  }
  CameraPlacement placement;
  // Position and Rotation are lists of any length read from a file. An entry with fewer than three
  // numbers in either is treated like no entry at all, which keeps the indexing below in range;
  // numbers after the third are ignored.
  if (data && data->Position.size() >= 3 && data->Rotation.size() >= 3) {
    placement.position = {data->Position[0], data->Position[1], data->Position[2]};
    placement.rotation = {data->Rotation[0], data->Rotation[1], data->Rotation[2]};
    placement.orthographicSize = data->OSize;
  } else {
    // The camera file is written for the shipped levels' sizes; a player's board of another size
    // is framed by the same rule without it.
    if (!board.IsPlayerLevel())
      engine::log::warning(fmt::format("{} has no placement for a board of {} rows x {} columns; the board is "
                                       "framed by the default placement. Add an entry for that size",
                                       file, board._rows, board._columns),
                           &board.sceneObject());
    placement = DefaultCameraPlacement(board._rows, board._columns);
  }
  engine::Transform& t = camera->sceneObject().transform();
  t.setPosition(placement.position);
  t.setEulerAngles(placement.rotation);
  camera->orthographicSize = placement.orthographicSize;
}

// The board slots, the border and filler cubes (and the backdrop) with the level's pictures, and the
// spawn slots.
void BuildBoard(DragLevelManager& board, const LevelPictures& pictures, const glm::vec4& imageRatio) {
  // Needs _rows and _columns set, and both pictures present, since they are dereferenced without a
  // check. It only adds to _defaultCubes, so the objects of an earlier level must be gone before
  // it runs.
  engine::Scene& scene = board.sceneObject().scene();
  const std::shared_ptr<engine::Texture>& texture = pictures.picture->texture();
  const std::shared_ptr<engine::Texture>& fillerTexture = pictures.filler->texture();
  const bool borderCubes = board._defaultCubeTemplate.valid();
  const bool fillerCubes = board._dummyCubeTemplate.valid();
  PICSTACK_REPORT_IF(!borderCubes, &board.sceneObject(), "DragLevelManager has no _defaultCubeTemplate; the border is left out");
  PICSTACK_REPORT_IF(!fillerCubes, &board.sceneObject(), "DragLevelManager has no _dummyCubeTemplate; the filler margin is left out");

  // Sized by the whole board although only interior cells are stored, each shifted by one: cell
  // (1, 1) goes to [0][0]. Entries that get no slot stay null, and SlotOfTarget passes that null
  // on to its caller.
  board._slots.assign(static_cast<std::size_t>(board._rows), std::vector<engine::Ref<Slot>>(static_cast<std::size_t>(board._columns)));
  for (int r = 0; r < board._rows; ++r) {
    for (int c = 0; c < board._columns; ++c) {
      // True for cells off the outer ring. On a board of 8 rows and 6 columns that leaves rows 1
      // to 6 and columns 1 to 4, which is 24 slots and 24 border cells.
      const bool interior = r != 0 && c != 0 && c != board._columns - 1 && r != board._rows - 1;
      if (interior) {
        engine::SceneObject& object = scene.instantiate(board._slotTemplate, &board.transform());
        Slot* slot = object.getComponent<Slot>();
        if (PICSTACK_REPORT_IF_ONCE(!slot, &object, "the _slotTemplate '{}' has no Slot on its root", object.name())) {
          // The object has no place in _slots, so it is listed with the cubes to remain known as
          // part of the level. Its cell stays null, and a stack that targets it is left out by
          // BuildStacks.
          board._defaultCubes.emplace_back(object);
          continue;
        }
        board._slots[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] = slot;
        object.transform().setLocalPosition({board._templateScale * static_cast<float>(c), 0.0f,
                                             board._templateScale * static_cast<float>(r)});
        // The id counts the border ring, unlike the target index in a level record. With 6
        // columns, cell (2, 3) has SlotId 2 * 6 + 3 = 15, while its target index is 1 * 4 + 2 = 6.
        // The two must not be mixed: SlotOfTarget takes the target index.
        slot->SlotId = r * board._columns + c;
        if (auto* collider = slot->_collider.get()) collider->setEnabled(true);
        SetPicture(slot->_meshRenderer.get(), texture, imageRatio, object, "a board slot");
      } else if (borderCubes) {
        // Border cubes are placed one unit apart without _templateScale, while slots use it, so
        // the ring meets the slots at the default scale of 1.
        const glm::vec3 at = glm::vec3(static_cast<float>(c), 0.0f, static_cast<float>(r)) + CellCentreOffset(-0.5f);
        engine::SceneObject& cube = scene.instantiate(board._defaultCubeTemplate, at, kNoRotation);
        SetPicture(RendererOf(cube), texture, imageRatio, cube, "a border cube");
        board._defaultCubes.emplace_back(cube);
      }
    }
  }

  // Filler is mapped with the pixels of one cell in both directions, where the board's own cubes
  // get the size of the whole picture. The backdrop shares this value with the filler cubes.
  const glm::vec4 fillerRatio(board._matResoultion, board._matResoultion, 0.0f, 0.0f);
  if (engine::MeshRenderer* backdrop = board._backdrop.get())
    SetPicture(backdrop, fillerTexture, fillerRatio, backdrop->sceneObject(), "the backdrop");
  if (fillerCubes) {
    const float spawnRowEnd = board._templateScale * static_cast<float>(board._columns - 1);
    // Whole-number steps from -7.5 keep every coordinate exact.
    for (int i = 0; -7.5f + static_cast<float>(i) < static_cast<float>(board._columns) + 7.0f; ++i) {
      const float x = -7.5f + static_cast<float>(i);
      for (int j = 0; -7.5f + static_cast<float>(j) < static_cast<float>(board._rows) + 7.0f; ++j) {
        const float z = -7.5f + static_cast<float>(j);
        const bool onBoard = x >= 0.0f && x < static_cast<float>(board._columns) && z >= 0.0f && z < static_cast<float>(board._rows);
        // Keeps filler out from under the spawn slots. Of the z values only -0.5 passes, and with
        // 6 columns and a scale of 1 the x values 1.5 to 4.5 pass, one for each of the four spawn
        // slots.
        const bool inSpawnRow = x >= 1.0f && z >= -0.5f && z <= 0.0f && x <= spawnRowEnd;
        if (onBoard || inSpawnRow) continue;
        engine::SceneObject& cube = scene.instantiate(board._dummyCubeTemplate, glm::vec3(x, -0.5f, z), kNoRotation);
        SetPicture(RendererOf(cube), fillerTexture, fillerRatio, cube, "a filler cube");
        board._defaultCubes.emplace_back(cube);
      }
    }
  }

  // The clamp matters for boards narrower than two columns: a negative count turned into
  // std::size_t would ask for an enormous vector. Entries start null and stay so when the template
  // has no Slot, which ReLoad skips.
  board._SpawnSlots.assign(static_cast<std::size_t>(std::max(0, board._columns - 2)), nullptr);
  for (int k = 0; k < board._columns - 2; ++k) {
    engine::SceneObject& object = scene.instantiate(board.SpawnSlotTemplate, &board.transform());
    Slot* slot = object.getComponent<Slot>();
    if (PICSTACK_REPORT_IF_ONCE(!slot, &object, "the SpawnSlotTemplate '{}' has no Slot on its root", object.name())) {
      board._defaultCubes.emplace_back(object);
      continue;
    }
    board._SpawnSlots[static_cast<std::size_t>(k)] = slot;
    object.transform().setLocalPosition({board._templateScale * static_cast<float>(k + 1), 0.0f, -board._templateScale});
    if (auto* collider = slot->_collider.get()) collider->setEnabled(true);
    // Interior ids start at _columns + 1, so -1 can't be taken for a board cell.
    slot->SlotId = -1;
  }
}

// The stacks of LevelData (to be dealt) or FullSlots (standing on their cells from the start).
void BuildStacks(DragLevelManager& board, const std::vector<std::vector<int>>& lists, bool prefilled,
                 const glm::vec4& imageRatio, const std::shared_ptr<engine::Texture>& texture) {
  const char* listName = prefilled ? "FullSlots" : "LevelData";
  for (std::size_t n = 0; n < lists.size(); ++n) {
    const std::vector<int>& list = lists[n];
    // A list reads as the parent's type, then the types of the contained pieces, then the target
    // cell. {3, 1, 1, 7} is a type 3 piece holding two of type 1, bound for target 7. A list
    // shorter than two has no piece and target to tell apart, so it is refused before back() is
    // called on it.
    Slot* slot = list.size() >= 2 ? board.SlotOfTarget(list.back()).get() : nullptr;
    if (!slot) {
      engine::log::error(fmt::format("{}[{}] names no board slot of this board; the stack is left out", listName, n),
                         &board.sceneObject());
      continue;
    }
    const glm::vec3 at = slot->transform().position();
    // The home cell's position as a fraction of the board: at z = 2 on a board of 8 rows, row is
    // 0.25. All pieces of the stack get the values of this cell, not of the spawn slot they are
    // later dealt to.
    const float row = at.z * (1.0f / static_cast<float>(board._rows));
    const float column = at.x * (1.0f / static_cast<float>(board._columns));

    engine::Ref<Piece> parentRef = board.CreatPiece(list[0], nullptr);
    Piece* parent = parentRef.get();
    // CreatPiece has already reported the cause. Going on would create the contained pieces with
    // no parent to hold them.
    if (!parent) continue;
    parent->SetMaterialValue(row, column, imageRatio, texture);
    if (prefilled) {
      parent->SlotId = slot->SlotId;
      parent->transform().setPosition(at);
      parent->sceneObject().setActive(true);
      board._defaultCubes.emplace_back(parent->sceneObject());
    } else {
      // ReLoad empties the first list as it deals, so the second keeps the full order. These
      // pieces are not shown here; ReLoad positions and activates them. SlotId already names the
      // home cell, even while the stack waits or stands on a spawn slot.
      board._parentPieces.push_back(parentRef);
      board._parentPiecesTutorial.push_back(parentRef);
      parent->SlotId = slot->SlotId;
    }
    // Stops before the last entry, which is the target cell and not a piece type. A list of two
    // entries therefore makes a parent alone.
    for (std::size_t k = 1; k + 1 < list.size(); ++k) {
      Piece* contained = board.CreatPiece(list[k], parentRef).get();
      if (!contained) continue;
      contained->SetMaterialValue(row, column, imageRatio, texture);
      if (prefilled) {
        contained->transform().setPosition(at);
        contained->sceneObject().setActive(true);
        board._defaultCubes.emplace_back(contained->sceneObject());
      }
    }
    // Slot and piece must point at each other, as they do for a dealt stack in ReLoad. Only the
    // parent's collider needs turning off here, because CreatPiece did so for the contained
    // pieces.
    if (prefilled) {
      slot->piece = parentRef;
      parent->slot = slot;
      if (auto* collider = parent->collider.get()) collider->setEnabled(false);
    }
  }
}
}  // namespace

// The number is widened before its sign is dropped, because the magnitude of the smallest int does
// not fit an int. The sign is written apart so that the padding counts digits only: -5 gives
// "LevelID -00005".
std::string LevelProgressionId(int level) {
  const auto magnitude = static_cast<unsigned long long>(std::llabs(static_cast<long long>(level)));
  return std::string("LevelID ") + (level < 0 ? "-" : "") + fmt::format("{:05d}", magnitude);
}

// Whatever stands up to the first colon is dropped, so "x:3fa2c01e99" gives "PlayerLevel
// 3fa2c01e". A digest without a colon is used from its start, and one with fewer than eight
// characters is used whole.
std::string PlayerLevelProgressionId(const std::string& digest) {
  const std::size_t colon = digest.find(':');
  return "PlayerLevel " + digest.substr(colon == std::string::npos ? 0 : colon + 1, 8);
}

std::string DragLevelManager::ProgressionId() const {
  if (IsPlayerLevel()) return PlayerLevelProgressionId(_levelSource->digest);
  return LevelProgressionId(_gameModel ? _gameModel->Level() : 0);
}

// `first` is moved from when it is used, so the caller can't read its record afterwards.
std::optional<int> DragLevelManager::CreateLevelFor(int level, LoadedLevel* first) {
  // Whatever was in play before is gone, built or not.
  _levelSource.reset();
  // One pass over every file the level numbers map to: the files up to maxLevel, then the wrap.
  const int cycle = _gameModel ? std::max(1, std::min(_gameModel->maxLevel, 100000) + 1) : 1;
  // With maxLevel at 20 this makes up to 21 tries. The cap on maxLevel keeps the + 1 from
  // overflowing and bounds the search, and a negative maxLevel still gives one try. Without a
  // model only the requested level is tried.
  for (int k = 0; k < cycle; ++k) {
    const long long candidate = static_cast<long long>(level) + k;
    if (candidate > std::numeric_limits<int>::max()) break;
    LoadedLevel loaded = k == 0 && first ? std::move(*first) : LoadLevelData(*this, static_cast<int>(candidate));
    if (!loaded.record) continue;
    if (k > 0) {
      // The stand-in becomes the level being played: it is saved, the next level follows it, and
      // analytics name it.
      engine::log::warning(fmt::format("level {} cannot be built; building level {} in its place, which becomes "
                                       "the stored Level",
                                       level, candidate),
                           &sceneObject());
      // _gameModel can't be null here, since without it the loop ends after k = 0. The number is
      // stored before BuildLevel because the analytics start sent there takes its id from the
      // stored Level.
      _gameModel->Level(static_cast<int>(candidate));
    }
    BuildLevel(*loaded.record, PicturesOf(*this, *loaded.record), std::move(loaded.source));
    return static_cast<int>(candidate);
  }
  engine::log::error(fmt::format("no level from {} on, over a whole cycle of level files, can be built; the board "
                                 "stays empty. Check the files in LevelDatas and the board's pictures",
                                 level),
                     &sceneObject());
  return std::nullopt;
}

// The sign is dropped in long long so that the smallest int is handled too. With 4 interior
// columns, targets 6 and -6 both give row 1, column 2, which is board cell (2, 3). The last size
// check covers a call made before the slots were built for the current size.
engine::Ref<Slot> DragLevelManager::SlotOfTarget(int targetIndex) const {
  const int interiorColumns = _columns - 2;
  const int interiorRows = _rows - 2;
  if (interiorColumns <= 0 || interiorRows <= 0) return nullptr;
  const long long index = std::llabs(static_cast<long long>(targetIndex));
  if (index >= static_cast<long long>(interiorColumns) * interiorRows) return nullptr;
  const auto row = static_cast<std::size_t>(index / interiorColumns);
  const auto column = static_cast<std::size_t>(index % interiorColumns);
  if (row >= _slots.size() || column >= _slots[row].size()) return nullptr;
  return _slots[row][column];
}

// Gives null when the template is unset or lacks a Piece, so callers must check the result. A
// parent that is null or already destroyed makes a piece that stands on its own.
engine::Ref<Piece> DragLevelManager::CreatPiece(int pieceType, engine::Ref<Piece> parentPiece) {
  PICSTACK_FAIL_IF_V(!_pieceTemplate.valid(), nullptr, &sceneObject(), "DragLevelManager has no _pieceTemplate; set it in the scene");
  engine::SceneObject& object = sceneObject().scene().instantiate(_pieceTemplate, &transform());
  Piece* piece = object.getComponent<Piece>();
  if (PICSTACK_REPORT_IF_ONCE(!piece, &object, "the _pieceTemplate '{}' has no Piece on its root; the object is dropped",
                              object.name())) {
    object.destroy();
    return nullptr;
  }
  _pieces.emplace_back(piece);
  if (auto* selectable = piece->_selectableByFinger.get()) selectable->setEnabled(true);
  if (auto* follower = piece->_dragTranslateAlong.get()) follower->setEnabled(true);
  // The type is in place before StartSettings runs, and the piece is fully set up before it joins
  // a parent.
  piece->segmentType = static_cast<SegmentType>(pieceType);
  piece->StartSettings();
  // Contained pieces lose their collider, which leaves the parent's as the one still on in the
  // stack.
  if (Piece* parent = parentPiece.get()) {
    parent->AddPiece(piece);
    if (auto* collider = piece->collider.get()) collider->setEnabled(false);
    piece->transform().setPosition(parent->transform().position());
  }
  return piece;
}

// A bare record has no source, so the level does not count as the player's, and its analytics id
// comes from the stored Level. A warning from the check does not stop the build; a problem does.
void DragLevelManager::CreateLevel(const WrapperLevelData& wld) {
  const LevelCheck check = CheckLevel(*this, wld, fmt::format("level record of Type {}", wld.Type));
  if (check.problem) {
    engine::log::error(fmt::format("{}; no level is built", *check.problem), &sceneObject());
    return;
  }
  if (check.warning) engine::log::warning(*check.warning, &sceneObject());
  BuildLevel(wld, PicturesOf(*this, wld), std::nullopt);
}

// False covers both a fresh deal and a build stopped for want of a template, so it can't be read
// as a failure. The record must already have passed CheckLevel, and the previous level's objects
// must be gone, because _pieces and _defaultCubes are only added to here.
bool DragLevelManager::BuildLevel(const WrapperLevelData& wld, const LevelPictures& pictures,
                                  std::optional<LevelSource> source, const std::function<bool()>& arrange) {
  // Set before the camera is placed and analytics are told, as both ask IsPlayerLevel, which reads
  // it.
  _levelSource = std::move(source);
  _resumed = false;
  _failed = false;
  PICSTACK_FAIL_IF_V(!_slotTemplate.valid() || !SpawnSlotTemplate.valid() || !_pieceTemplate.valid(), false,
                     &sceneObject(),
                     "DragLevelManager needs _slotTemplate, SpawnSlotTemplate and _pieceTemplate set in the scene; no "
                     "level is built");
  const engine::Sprite& picture = *pictures.picture;
  const float w = picture.rect().width;
  const float h = picture.rect().height;
  engine::log::info(fmt::format("width {} height {}", NumberText::Invariant(w), NumberText::Invariant(h)), &sceneObject());

  _parentPieces = {};
  _parentPiecesTutorial = {};

  Broadcast(EventLevelType(1));
  BroadcastUpward(EventCreateLevel());

  const LevelBoardSize size = LevelDataValidation::BoardSizeOf(w, h, _matResoultion);
  _rows = size.rows;
  _columns = size.columns;

  PlaceCamera(*this);

  _complatedPieceCount = 0;
  engine::log::info(fmt::format("rows {} columns {}", _rows, _columns), &sceneObject());

  const glm::vec4 imageRatio(w, h, 0.0f, 0.0f);

  // Counts the cells still to complete. A FullSlots list of ten entries is nine pieces and a
  // target, so that cell is complete from the start and is taken off; a shorter one still counts.
  // With 8 rows and 6 columns, 6 * 4 = 24 cells become 23 after one full cell.
  _pieceCount = (_rows - 2) * (_columns - 2);
  for (const std::vector<int>& list : wld.FullSlots)
    if (list.size() > 9) --_pieceCount;
  engine::log::info(fmt::format("piece count {}", _pieceCount), &sceneObject());

  // The slots must exist before any stack is built, since BuildStacks finds each stack's home
  // through _slots.
  BuildBoard(*this, pictures, imageRatio);
  BuildStacks(*this, wld.LevelData, false, imageRatio, picture.texture());
  BuildStacks(*this, wld.FullSlots, true, imageRatio, picture.texture());

  // Announced before the deal, because ReLoad removes stacks from _parentPieces and listeners
  // would otherwise get a shortened list.
  Broadcast(EventParentPiece(_parentPieces));
  if (arrange && arrange()) {
    // The level's start was reported when it was first dealt; this is the same attempt going on.
    _resumed = true;
    OnLevelResumed.invoke(&sceneObject());
    return true;
  }
  ReLoad();

  if (_gameModel) engine().analytics().addProgressionEvent(engine::ProgressionStatus::Start, ProgressionId());
  return false;
}

// With four spawn slots of which the second and fourth are empty, and stacks A, B and C waiting, A
// goes to the second, B to the fourth, and C waits for a later call. Calling it with no free slot
// or no waiting stack deals nothing but still runs the check at the end.
void DragLevelManager::ReLoad() {
  for (const engine::Ref<Slot>& spawnRef : _SpawnSlots) {
    Slot* spawn = spawnRef.get();
    if (!spawn || spawn->piece) continue;
    Piece* next = nullptr;
    // Goes on past destroyed stacks until a live one turns up, so a dead entry does not cost this
    // slot its turn.
    while (!next && !_parentPieces.empty()) {
      engine::Ref<Piece> front = _parentPieces.front();
      _parentPieces.erase(_parentPieces.begin());
      next = front.get();
      PICSTACK_REPORT_IF(!next, &sceneObject(), "a waiting stack was destroyed before it was dealt; it is skipped");
    }
    if (!next) continue;
    const glm::vec3 at = spawn->transform().position();
    // The position is set before ReLoadAnim, which places its pivot by it, and the piece is
    // activated only after, when the pivot is at scale zero. In another order the piece could grow
    // from the wrong place or show at full size first.
    next->transform().setPosition(at);
    next->slot = spawn;
    spawn->piece = next;
    ReLoadAnim(next->sceneObject());
    next->sceneObject().setActive(true);
    for (const engine::Ref<Piece>& containedRef : next->GetPieces(std::vector<engine::Ref<Piece>>{})) {
      Piece* contained = containedRef.get();
      if (PICSTACK_REPORT_IF(!contained, &sceneObject(), "a piece of a dealt stack was destroyed; it is skipped")) continue;
      contained->transform().setPosition(at);
      ReLoadAnim(contained->sceneObject());
      contained->sceneObject().setActive(true);
    }
  }
  // Every landing ends here, as does every deal: the board has settled.
  CheckLevelCanBeWon();
}

void DragLevelManager::ReLoadAnim(engine::SceneObject& go) {
  // Remembered before the pivot takes its place, so the piece can be put back when the growth
  // ends. It stays null for a piece at the scene root.
  engine::Transform* oldParent = go.transform().parent();
  const engine::Ref<engine::SceneObject> parentObject = oldParent ? &oldParent->sceneObject() : nullptr;

  engine::SceneObject& pivot = sceneObject().scene().createObject("ReLoadAnim pivot");
  pivot.addComponent<ReLoadAnimPivot>();
  pivot.transform().setPosition(go.transform().position() + CellCentreOffset());
  // go joins while the pivot is still at full scale, and the pivot shrinks afterwards. Scaling the
  // pivot then scales go about the cell's centre instead of its own origin.
  go.transform().setParent(&pivot.transform(), true);
  pivot.transform().setLocalScale(glm::vec3(0.0f));

  // The tween can outlive either object, for instance when the level is cleared during the growth,
  // so the callback holds Refs and checks them instead of keeping plain references.
  const engine::Ref<engine::SceneObject> goRef(go);
  const engine::Ref<engine::SceneObject> pivotRef(pivot);
  engine::tween::scaleTo(pivot.transform(), 1.0f, 0.3f)
      .setEase(engine::Ease::InOutSine)
      .onKill([goRef, parentObject, pivotRef]() {
        if (engine::SceneObject* object = goRef.get()) {
          // A parent that is gone leaves the piece at the root rather than inside the pivot that goes now.
          engine::SceneObject* parent = parentObject.get();
          object->transform().setParent(parent ? &parent->transform() : nullptr, true);
        }
        // Destroyed only after the piece has moved out from under it.
        if (engine::SceneObject* p = pivotRef.get()) p->destroy();
      });
}

// Ends the growth of go alone. ReLoad gives each piece of a stack its own pivot, so a whole stack
// needs a call for each piece. The marker check makes the call harmless for a piece that is not
// growing: the tweens of its ordinary parent are left running.
void EndReLoadAnim(engine::SceneObject& go) {
  engine::Transform* parent = go.transform().parent();
  if (!parent || !parent->sceneObject().getComponent<ReLoadAnimPivot>()) return;
  // Completing the growth runs its on-kill, which puts go back under its parent and frees the pivot.
  go.engine().tweens().killTarget(parent, true);
}

}  // namespace tq::vorn::game
