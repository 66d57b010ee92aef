#pragma once
// GameModel: the game's one model. The player's progress and settings are integers in the key-value
// store, read and written on every access (nothing is cached); the level and camera files are read
// from the read-only data folder, anew on every request.

#include <filesystem>
#include <optional>
#include <string>

#include "framework/model/BaseGameModel.h"
#include "game/model/CameraData.h"
#include "game/model/CameraDataList.h"
#include "game/model/WrapperLevelData.h"

namespace engine {
class Engine;
class KeyValueStore;
}  // namespace engine

namespace tq::vorn::game {

class GameModel : public framework::game::BaseGameModel {
 public:
  // Normalises the stored progress: every key exists afterwards, "Mechanic" is reset to 0.
  GameModel(engine::KeyValueStore& store, std::filesystem::path dataPath);
  // The engine's store and read-only data folder.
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

  // count / 1000 with one decimal and a K: 1234 gives "1.2K", 500 gives "0.5K".
  std::string NumberFormtted(int count) const;

  // The camera file; nothing when it is missing, empty or malformed (also when an entry has fewer
  // than three numbers in Position or Rotation).
  std::optional<CameraDataList> GetCameraDataList() const;
  // The first placement for that board size; nothing when there is none.
  std::optional<CameraData> GetCameraData(int RowCount, int ColumnCount) const;
  // The level's file (levels past maxLevel wrap); nothing when it is missing, empty or malformed,
  // holds a number outside the 32-bit range, or a negative Type.
  std::optional<WrapperLevelData> GetLevelData(int levelID) const;

  // "LevelData_0007.json" for file 7: the number with at least four digits.
  static std::string LevelFileName(int fileNumber);
  const std::filesystem::path& DataPath() const { return _dataPath; }

 private:
  std::optional<WrapperLevelData> GetRandomLevelData(int levelID) const;
  int storedOr(const std::string& key, int fallback) const;
  int read(const std::string& key) const;
  void write(const std::string& key, int value);
  void writeAndNotify(const std::string& key, int value);

  std::filesystem::path _dataPath;
};

}  // namespace tq::vorn::game
