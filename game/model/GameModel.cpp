/*
 * Keeps the player's progress in the key-value store and turns level, camera and player-picture
 * data into checked records. The constructor fills in missing keys, so the plain getters can read
 * without a fallback. The Read... methods return a result that carries either the data or the
 * reason it is missing, and catch what the file and JSON readers throw; the Get... methods call
 * them and drop the reasons. Level numbers above maxLevel are wrapped and sent through
 * ReadLevelData a second time.
 */
#include "game/model/GameModel.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>
#include <locale>

#include <fmt/format.h>

#include "engine/core/app_data.h"
#include "engine/core/digest.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/store/key_value_store.h"
#include "framework/io/FileSystem.h"

namespace tq::vorn::game {

using framework::io::FileSystem;

namespace {

// At least `digits` digits, zero-padded, the sign in front ("-0007").
std::string padded(int value, int digits) {
  // Widened before the sign is dropped, because the magnitude of the smallest int does not fit in
  // an int.
  const auto magnitude = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(value)));
  // The sign stays outside the padded width: formatting -7 directly to width 4 would give "-007",
  // one digit short.
  return (value < 0 ? "-" : "") + fmt::format("{:0{}d}", magnitude, digits);
}

}  // namespace

// Each key is written back with its stored value or its default, so a first start and a later one
// leave the same set of keys. Sound, Haptic and SoundTrac default to 1, the rest to 0.
GameModel::GameModel(engine::KeyValueStore& store, std::filesystem::path dataPath, std::filesystem::path userPath)
    : BaseGameModel(store), _dataPath(std::move(dataPath)), _userPath(std::move(userPath)) {
  write(prefKey_Mechanic, 0);
  write(prefKey_Tutorial, storedOr(prefKey_Tutorial, 0));
  int level = storedOr(prefKey_Level, 0);
  if (level < 0) {
    // No file answers a level below 0: the board would stay empty on every start.
    engine::log::error(fmt::format("the stored Level is {}, below the first level; it is set to 0", level));
    level = 0;
  }
  write(prefKey_Level, level);
  TotalMoneyCount(storedOr(prefKey_TotalMoneyCount, 0));
  Sound(storedOr(prefKey_Sound, 1));
  Haptic(storedOr(prefKey_Haptic, 1));
  SoundTrac(storedOr(prefKey_SoundTrac, 1));
  Money(storedOr(prefKey_Money, 0));
}

GameModel::GameModel(engine::Engine& engine)
    : GameModel(engine.store(), engine.appData().dataPath(), engine.appData().userPath()) {}

// Tells a missing key from a stored 0: a player who turned Sound off keeps 0, while a new store
// gets the fallback 1.
int GameModel::storedOr(const std::string& key, int fallback) const {
  return store().hasKey(key) ? store().getInt(key) : fallback;
}
int GameModel::read(const std::string& key) const { return store().getInt(key); }
void GameModel::write(const std::string& key, int value) { store().setInt(key, value); }
// The store is changed before the notification, so a listener that calls the getter sees the new
// value. There is no comparison with the old value; writing the same number notifies again.
void GameModel::writeAndNotify(const std::string& key, int value) {
  store().setInt(key, value);
  OnPropertyChanged(key);
}

int GameModel::Mechanic() const { return read(prefKey_Mechanic); }
void GameModel::Mechanic(int value) { write(prefKey_Mechanic, value); }
int GameModel::Tutorial() const { return read(prefKey_Tutorial); }
void GameModel::Tutorial(int value) { write(prefKey_Tutorial, value); }
int GameModel::Level() const { return read(prefKey_Level); }
void GameModel::Level(int value) { write(prefKey_Level, value); }
int GameModel::TotalMoneyCount() const { return read(prefKey_TotalMoneyCount); }
void GameModel::TotalMoneyCount(int value) { writeAndNotify(prefKey_TotalMoneyCount, value); }
int GameModel::Sound() const { return read(prefKey_Sound); }
void GameModel::Sound(int value) { writeAndNotify(prefKey_Sound, value); }
int GameModel::Haptic() const { return read(prefKey_Haptic); }
void GameModel::Haptic(int value) { writeAndNotify(prefKey_Haptic, value); }
int GameModel::SoundTrac() const { return read(prefKey_SoundTrac); }
void GameModel::SoundTrac(int value) { writeAndNotify(prefKey_SoundTrac, value); }
int GameModel::Money() const { return read(prefKey_Money); }
void GameModel::Money(int value) { writeAndNotify(prefKey_Money, value); }
std::optional<std::string> GameModel::LevelInProgress() const { return store().getText(prefKey_LevelInProgress); }
void GameModel::LevelInProgress(const std::string& value) { store().setText(prefKey_LevelInProgress, value); }
void GameModel::ClearLevelInProgress() { store().eraseText(prefKey_LevelInProgress); }
std::optional<std::string> GameModel::PlayerLevelText() const { return store().getText(prefKey_PlayerLevel); }
void GameModel::PlayerLevelText(const std::string& value) { store().setText(prefKey_PlayerLevel, value); }
std::optional<std::string> GameModel::PlayerLevelInProgress() const {
  return store().getText(prefKey_PlayerLevelInProgress);
}
void GameModel::PlayerLevelInProgress(const std::string& value) { store().setText(prefKey_PlayerLevelInProgress, value); }
void GameModel::ClearPlayerLevelInProgress() { store().eraseText(prefKey_PlayerLevelInProgress); }

// Erases progress, then the level text, then the files. `keep` is relative to the user folder and
// includes the subfolder, as in "PlayerLevel/a.jpg"; a bare file name would match no entry and
// protect nothing.
void GameModel::ClearPlayerLevel(const std::string& keep) {
  store().eraseText(prefKey_PlayerLevelInProgress);
  store().eraseText(prefKey_PlayerLevel);
  // Without a user folder the path below would be relative, and the loop would delete from a
  // "PlayerLevel" folder in the working directory.
  if (_userPath.empty()) return;
  // The key went first: a picture is only ever named by a key that is there.
  std::error_code ec;
  const std::filesystem::path folder = _userPath / PlayerLevelFolder;
  // With the error code, a folder that does not exist gives an empty loop instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!keep.empty() && entry.path() == _userPath / keep) continue;
    // Each removal has its own error code, so one file that cannot be deleted is logged and the
    // rest are still tried.
    std::error_code removed;
    std::filesystem::remove(entry.path(), removed);
    if (removed)
      engine::log::warning(fmt::format("cannot remove the old picture '{}': {}", entry.path().string(), removed.message()));
  }
}

// Works in stages: stored text, parsed level, picture bytes, digest. Each failure returns at once
// with read.problem set, and read.record and level are filled only after the last check. What was
// learned before a failure, such as the digest or the picture's path, stays in the result.
PlayerLevelDataRead GameModel::ReadPlayerLevel() const {
  PlayerLevelDataRead result;
  LevelDataRead& read = result.read;
  read.file = "your picture";
  const std::optional<std::string> text = PlayerLevelText();
  if (!text) {
    read.problem = "no picture is being played";
    return result;
  }
  read.digest = engine::digestOf(*text);
  // Qualified with the namespace because this member function has the same name and would hide the
  // free function that parses the text.
  PlayerLevelRead level = game::ReadPlayerLevel(*text);
  if (!level.level) {
    read.problem = "the stored level cannot be read: " + level.problem;
    return result;
  }
  read.file = fmt::format("your picture '{}'", level.level->Name);
  result.picture = _userPath / level.level->Picture;
  const engine::ReadResult picture = engine::AppData::readFile(result.picture, engine::PictureLimits{}.maxBytes);
  if (!picture.ok) {
    read.problem = "its picture cannot be read: " + picture.error;
    return result;
  }
  // Compares the picture's bytes with the digest stored in the level, so a file replaced under the
  // same name is refused.
  if (engine::digestOf(picture.text) != level.level->PictureDigest) {
    read.problem = fmt::format("its picture '{}' is not the one it was made with", result.picture.string());
    return result;
  }
  // The record is taken before the level is moved out on the next line.
  read.record = level.level->Record();
  result.level = std::move(level.level);
  return result;
}

// Rounds in integers on the printed digits. For 1234 the digits are 1234000 with exponent 0, so
// shift is 5 and (1234000 + 50000) / 100000 gives 12 tenths, "1.2K". A count of 1250 gives 13
// tenths, "1.3K".
std::string GameModel::NumberFormtted(int count) const {
  const float quotient = static_cast<float>(count) / 1000.0f;
  // Seven significant digits of the single-precision quotient, then one decimal rounded half away
  // from zero on those digits, the way the game's number format does it.
  const std::string scientific = fmt::format("{:.6e}", std::fabs(quotient));  // "1.234000e+00"
  const std::size_t e = scientific.find('e');
  long long digits = 0;
  for (std::size_t i = 0; i < e; ++i)
    if (scientific[i] != '.') digits = digits * 10 + (scientific[i] - '0');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  // tenths = digits * 10^(exponent - 5), rounded.
  long long tenths = 0;
  // The digits are a seven-digit integer, so their value is digits * 10^(exponent - 6); counting
  // in tenths adds one power of ten. For 500, exponent -1 makes shift 6, and 5000000 becomes 5
  // tenths.
  const int shift = 5 - exponent;
  // Reached from a quotient of 100000 upwards, where seven digits no longer extend past the tenths
  // and zeros are appended instead of rounding.
  if (shift <= 0) {
    tenths = digits;
    for (int i = 0; i < -shift; ++i) tenths *= 10;
  } else if (shift <= 18) {
    long long divisor = 1;
    for (int i = 0; i < shift; ++i) divisor *= 10;
    tenths = (digits + divisor / 2) / divisor;
  }
  // A negative count that rounds to nothing loses its sign: -40 gives "0.0K", not "-0.0K".
  const std::string sign = quotient < 0 && tenths != 0 ? "-" : "";
  // The separator follows the global C++ locale, so 1234 reads "1,2K" where that locale uses a
  // comma.
  const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
  return fmt::format("{}{}{}{}K", sign, tenths / 10, point, tenths % 10);
}

std::string GameModel::LevelFileName(int fileNumber) { return "LevelData_" + padded(fileNumber, 4) + ".json"; }

namespace {

constexpr const char* kCameraFile = "LevelDatas/Camera.json";
constexpr int kSmallestBoard = 3;  // a border ring around at least one cell

// Why a camera entry cannot place the camera, or nothing when it can.
std::optional<std::string> CameraEntryProblem(const CameraData& entry) {
  // Extra numbers are accepted; only a list too short for x, y and z is refused.
  if (entry.Position.size() < 3)
    return fmt::format("Position has {} numbers; it needs three (x, y, z)", entry.Position.size());
  if (entry.Rotation.size() < 3)
    return fmt::format("Rotation has {} numbers; it needs three (x, y, z in degrees)", entry.Rotation.size());
  if (entry.RowCount < kSmallestBoard || entry.ColumnCount < kSmallestBoard)
    return fmt::format("RowCount {} x ColumnCount {} is no board's size; boards have at least {} x {} cells",
                       entry.RowCount, entry.ColumnCount, kSmallestBoard, kSmallestBoard);
  // A lens of 0 shows nothing, a negative one turns the picture upside down, a huge one shrinks the
  // board to a dot.
  if (!(entry.OSize > 0.0f && entry.OSize <= GameModel::MaxOrthographicSize))
    return fmt::format("OSize {} is not a lens size: it must be above 0 and at most {}", entry.OSize,
                       GameModel::MaxOrthographicSize);
  // A NaN OSize does not get this far: the lens test negates the accepted range, and NaN fails
  // both comparisons in it.
  return std::nullopt;
}

}  // namespace

// Fails as a whole only when the file cannot be read or has no CameraDatas array. After that the
// list exists even if every entry is skipped, so callers must tell an empty list from none.
CameraDataRead GameModel::ReadCameraDataList() const {
  CameraDataRead read;
  read.file = kCameraFile;
  nlohmann::json entries;
  try {
    const std::string path = (_dataPath / kCameraFile).string();
    std::optional<nlohmann::json> json = FileSystem::LoadJson(path, MaxDataFileBytes);
    if (!json) {
      read.problem = "the file is empty";
      return read;
    }
    // The key is checked first because operator[] on a missing key would insert a null instead of
    // failing.
    if (!json->is_object() || !json->contains("CameraDatas")) {
      read.problem = "it holds no CameraDatas list";
      return read;
    }
    entries = std::move((*json)["CameraDatas"]);
  } catch (const std::exception& e) {
    read.problem = e.what();
    return read;
  }
  if (!entries.is_array()) {
    read.problem = fmt::format("its CameraDatas is {}, not a list of entries", entries.type_name());
    return read;
  }
  // Each entry is judged by itself: a broken one costs its own board size, not the whole file.
  read.list.emplace();
  // The index is the entry's place in the file, so the skipped lines still point to the right
  // entry after earlier ones were left out.
  for (std::size_t i = 0; i < entries.size(); ++i) {
    try {
      CameraData entry = FileSystem::FromJson<CameraData>(entries[i]);
      if (auto problem = CameraEntryProblem(entry)) {
        read.skipped.push_back(fmt::format("CameraDatas[{}]: {}", i, *problem));
        continue;
      }
      read.list->CameraDatas.push_back(std::move(entry));
    } catch (const std::exception& e) {
      // The number checks name their place from the entry's own fields.
      read.skipped.push_back(fmt::format("CameraDatas[{}]: {}", i, e.what()));
    }
  }
  return read;
}

std::optional<CameraDataList> GameModel::GetCameraDataList() const { return ReadCameraDataList().list; }

// Both numbers must match exactly: a placement for 5 x 7 does not serve a 7 x 5 board. If a size
// occurs twice, the earlier entry wins.
std::optional<CameraData> CameraDataRead::PlacementFor(int RowCount, int ColumnCount) const {
  if (!list) return std::nullopt;
  for (const CameraData& entry : list->CameraDatas)
    if (entry.RowCount == RowCount && entry.ColumnCount == ColumnCount) return entry;
  return std::nullopt;
}

// Reads and parses the whole file for one size; for several sizes, call ReadCameraDataList once
// and ask its result.
std::optional<CameraData> GameModel::GetCameraData(int RowCount, int ColumnCount) const {
  return ReadCameraDataList().PlacementFor(RowCount, ColumnCount);
}

std::optional<WrapperLevelData> GameModel::GetLevelData(int levelID) const { return ReadLevelData(levelID).record; }

// Maps the level to a file number, then reads, digests, parses and checks that file. Failures end
// up in read.problem; exceptions from reading or parsing do not leave this method.
LevelDataRead GameModel::ReadLevelData(int levelID) const {
  if (levelID > maxLevel) return GetRandomLevelData(levelID);

  LevelDataRead read;
  int fileNumber = 1;
  // Level 1 uses file 1 whatever jsonSize is. Other levels divide and round down: with jsonSize 5,
  // level 12 gives 2.4 and so file 2.
  if (levelID != 1) {
    const float quotient = std::floor(static_cast<float>(levelID) / static_cast<float>(jsonSize));
    // Only a jsonSize below 1 can push the quotient out of range.
    if (!std::isfinite(quotient) || quotient < static_cast<float>(std::numeric_limits<int>::min()) ||
        quotient >= static_cast<float>(std::numeric_limits<int>::max())) {
      read.problem = fmt::format("GetLevelData({}): jsonSize is {}; it must be at least 1 (levels per file)",
                                 levelID, jsonSize);
      engine::log::error(read.problem);
      return read;
    }
    // The range test above must come first, since converting an infinite, NaN or too large float
    // to int is undefined.
    fileNumber = static_cast<int>(quotient);
  }
  read.file = "LevelDatas/" + LevelFileName(fileNumber);

  try {
    // Shows the stored level beside the one being read, which differ after wrapping: with 20
    // stored and requested, the line is "20 | 1 | LevelData_0001".
    engine::log::info(fmt::format("{} | {} | LevelData_{}", Level(), levelID, padded(fileNumber, 4)));
    const std::string text = FileSystem::ReadAllText((_dataPath / read.file).string(), MaxDataFileBytes);
    // Taken before parsing, so a malformed file still reports which bytes were read.
    read.digest = engine::digestOf(text);
    std::optional<WrapperLevelData> level;
    if (!text.empty()) level = FileSystem::FromJson<WrapperLevelData>(nlohmann::json::parse(text));
    if (!level) {
      read.problem = "the file is empty";
    } else if (level->Type < 0) {
      read.problem = fmt::format("its Type {} is negative", level->Type);
    } else {
      read.record = std::move(level);
    }
  } catch (const std::exception& e) {
    read.problem = e.what();
  }
  return read;
}

// The choice is a fixed cycle, not a random one: with maxLevel 19, level 20 reads level 1, level
// 38 reads 19 and level 39 reads 1 again.
LevelDataRead GameModel::GetRandomLevelData(int levelID) const {
  // Guards the remainder below against a zero divisor.
  if (maxLevel < 1) {
    LevelDataRead read;
    read.problem = fmt::format("GetLevelData({}): maxLevel is {}; it must be at least 1 to wrap later levels",
                               levelID, maxLevel);
    engine::log::error(read.problem);
    return read;
  }
  const int r = levelID % maxLevel;
  // The argument is now between 1 and maxLevel, so ReadLevelData does not come back here.
  // Remainder 0 stands for the last level of the cycle.
  return ReadLevelData(r == 0 ? maxLevel : r);
}

}  // namespace tq::vorn::game
