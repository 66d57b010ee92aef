#pragma once
// GameModel: the game's one model. The player's progress and settings are integers in the key-value
// store, read and written on every access (nothing is cached); the level and camera files are read
// from the read-only data folder, anew on every request.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/model/BaseGameModel.h"
#include "game/model/CameraData.h"
#include "game/model/CameraDataList.h"
#include "game/model/PlayerLevel.h"
#include "game/model/WrapperLevelData.h"

namespace engine {
class Engine;
class KeyValueStore;
}  // namespace engine

namespace tq::vorn::game {

// A level file as the model read it: the record, or why there is none.
struct LevelDataRead {
  std::string file;  // "LevelDatas/LevelData_0003.json"
  std::optional<WrapperLevelData> record;
  std::string problem;  // when there is no record: what the system, the JSON reader or the model said
  std::string digest;   // of the file's bytes ("fnv1a64:..."), when it could be read
};

// The camera file as the model read it: its usable placements, and what was left out and why.
struct CameraDataRead {
  std::string file;  // "LevelDatas/Camera.json"
  std::optional<CameraDataList> list;  // every usable entry; nothing when the file gives none
  std::string problem;                 // when there is no list: why
  std::vector<std::string> skipped;    // one line per entry left out: "CameraDatas[2]: OSize 0 ..."

  // The first usable entry for that board size; nothing when there is none.
  std::optional<CameraData> PlacementFor(int RowCount, int ColumnCount) const;
};

// The player's level as the model read it from the store: the record, or why there is none.
struct PlayerLevelDataRead {
  LevelDataRead read;                 // file: "your picture 'IMG_1234.jpg'"; digest: of the stored text
  std::optional<PlayerLevel> level;   // with the record read.record
  std::filesystem::path picture;      // the board's picture in the user folder
};

class GameModel : public framework::game::BaseGameModel {
 public:
  // Normalises the stored progress: every key exists afterwards, "Mechanic" is reset to 0.
  GameModel(engine::KeyValueStore& store, std::filesystem::path dataPath, std::filesystem::path userPath = {});
  // The engine's store, read-only data folder and user folder.
  explicit GameModel(engine::Engine& engine);

  int jsonSize = 1;   // levels per level file
  int maxLevel = 19;  // the highest level with its own file; later levels wrap to files 1 to maxLevel
  const std::string prefKey_Mechanic = "Mechanic";
  const std::string prefKey_Tutorial = "Tutorial";
  const std::string prefKey_Level = "Level";
  const std::string prefKey_TotalMoneyCount = "TotalMoneyCount";
  const std::string prefKey_Sound = "Sound";
  const std::string prefKey_Haptic = "Haptic";
  const std::string prefKey_SoundTrac = "SoundTrac";
  const std::string prefKey_Money = "Money";
  // Store key of the level in progress, a text beside the integers.
  const std::string prefKey_LevelInProgress = "LevelInProgress";
  // Store keys of the level made from the player's picture (PlayerLevel), while it is played, and of
  // its progress: apart from the numbered level's, which waits as it was left until it is won.
  const std::string prefKey_PlayerLevel = "PlayerLevel";
  const std::string prefKey_PlayerLevelInProgress = "PlayerLevelInProgress";
  // The folder of the user folder that holds the player's pictures.
  static constexpr const char* PlayerLevelFolder = "PlayerLevel";

  // Mechanic, Tutorial and Level write silently; the others notify with their own name on every
  // write. On/off settings count as on exactly when they are 1.
  int Mechanic() const;
  void Mechanic(int value);
  int Tutorial() const;
  void Tutorial(int value);
  int Level() const;
  void Level(int value);
  int TotalMoneyCount() const;
  void TotalMoneyCount(int value);
  int Sound() const;
  void Sound(int value);
  int Haptic() const;
  void Haptic(int value);
  int SoundTrac() const;
  void SoundTrac(int value);
  int Money() const;
  void Money(int value);

  // The level in progress as it was last saved (a text the board writes and reads), or nothing.
  std::optional<std::string> LevelInProgress() const;
  void LevelInProgress(const std::string& value);
  void ClearLevelInProgress();
  // The player's level in play (a PlayerLevel's text), or nothing; and its progress, as above.
  std::optional<std::string> PlayerLevelText() const;
  void PlayerLevelText(const std::string& value);
  std::optional<std::string> PlayerLevelInProgress() const;
  void PlayerLevelInProgress(const std::string& value);
  void ClearPlayerLevelInProgress();
  // Forgets the player's level: its key, its progress and every picture in PlayerLevelFolder but
  // `keep` (a picture about to be named by a new level).
  void ClearPlayerLevel(const std::string& keep = {});
  // The player's level in play as the store keeps it, its picture's file checked to be the one it names.
  PlayerLevelDataRead ReadPlayerLevel() const;
  const std::filesystem::path& UserPath() const { return _userPath; }

  // count / 1000 with one decimal and a K: 1234 gives "1.2K", 500 gives "0.5K".
  std::string NumberFormtted(int count) const;

  // Level and camera files larger than this are refused unread: the largest board a picture can
  // make needs a few hundred kilobytes at most, so a bigger file is not one of ours.
  static constexpr std::uintmax_t MaxDataFileBytes = std::uintmax_t{1} << 20;
  // The widest orthographic lens a camera entry may ask for, in world units: many times any board.
  static constexpr float MaxOrthographicSize = 1000.0f;

  // The camera file's usable entries; nothing when it is missing, empty or malformed. An entry is
  // left out when it does not fit the record, when Position or Rotation has fewer than three
  // numbers, when its size is no board's (below 3 x 3), or when OSize is not above 0 and at most
  // MaxOrthographicSize. Keys that no field reads are ignored.
  std::optional<CameraDataList> GetCameraDataList() const;
  // The first usable placement for that board size; nothing when there is none.
  std::optional<CameraData> GetCameraData(int RowCount, int ColumnCount) const;
  // The level's file (levels past maxLevel wrap); nothing when it is missing, empty, not a regular
  // file, too large, malformed, or holds a field whose numbers are not whole 32-bit numbers or a
  // negative Type. Keys that no field reads are ignored.
  std::optional<WrapperLevelData> GetLevelData(int levelID) const;

  // GetLevelData and GetCameraDataList with the reasons kept. Nothing is logged but the level line
  // GetLevelData always writes: the caller decides what to tell.
  LevelDataRead ReadLevelData(int levelID) const;
  CameraDataRead ReadCameraDataList() const;

  // "LevelData_0007.json" for file 7: the number with at least four digits.
  static std::string LevelFileName(int fileNumber);

 private:
  LevelDataRead GetRandomLevelData(int levelID) const;
  int storedOr(const std::string& key, int fallback) const;
  int read(const std::string& key) const;
  void write(const std::string& key, int value);
  void writeAndNotify(const std::string& key, int value);

  std::filesystem::path _dataPath;
  std::filesystem::path _userPath;
};

}  // namespace tq::vorn::game
