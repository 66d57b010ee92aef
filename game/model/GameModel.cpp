#include "game/model/GameModel.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/store/key_value_store.h"
#include "framework/io/FileSystem.h"

namespace tq::vorn::game {

using framework::io::FileSystem;

namespace {

// At least `digits` digits, zero-padded, the sign in front ("-0007").
std::string padded(int value, int digits) {
  const auto magnitude = static_cast<std::uint64_t>(std::llabs(static_cast<long long>(value)));
  return (value < 0 ? "-" : "") + fmt::format("{:0{}d}", magnitude, digits);
}

}  // namespace

GameModel::GameModel(engine::KeyValueStore& store, std::filesystem::path dataPath)
    : BaseGameModel(store), _dataPath(std::move(dataPath)) {
  write(prefKey_Mechanic, 0);
  write(prefKey_Tutorial, storedOr(prefKey_Tutorial, 0));
  write(prefKey_Level, storedOr(prefKey_Level, 0));
  TotalMoneyCount(storedOr(prefKey_TotalMoneyCount, 0));
  Sound(storedOr(prefKey_Sound, 1));
  Haptic(storedOr(prefKey_Haptic, 1));
  SoundTrac(storedOr(prefKey_SoundTrac, 1));
  Money(storedOr(prefKey_Money, 0));
}

GameModel::GameModel(engine::Engine& engine) : GameModel(engine.store(), engine.appData().dataPath()) {}

int GameModel::storedOr(const std::string& key, int fallback) const {
  return store().hasKey(key) ? store().getInt(key) : fallback;
}
int GameModel::read(const std::string& key) const { return store().getInt(key); }
void GameModel::write(const std::string& key, int value) { store().setInt(key, value); }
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
  const int shift = 5 - exponent;
  if (shift <= 0) {
    tenths = digits;
    for (int i = 0; i < -shift; ++i) tenths *= 10;
  } else if (shift <= 18) {
    long long divisor = 1;
    for (int i = 0; i < shift; ++i) divisor *= 10;
    tenths = (digits + divisor / 2) / divisor;
  }
  const std::string sign = quotient < 0 && tenths != 0 ? "-" : "";
  return fmt::format("{}{}.{}K", sign, tenths / 10, tenths % 10);
}

std::string GameModel::LevelFileName(int fileNumber) { return "LevelData_" + padded(fileNumber, 4) + ".json"; }

std::optional<CameraDataList> GameModel::GetCameraDataList() const {
  try {
    const std::string path = (_dataPath / (std::string("LevelDatas/Camera") + ".json")).string();
    std::optional<CameraDataList> list = FileSystem::Load<CameraDataList>(path);
    if (!list) return std::nullopt;
    // The level builder reads three numbers of each; a shorter list makes the file malformed.
    for (const CameraData& entry : list->CameraDatas)
      if (entry.Position.size() < 3 || entry.Rotation.size() < 3) return std::nullopt;
    return list;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<CameraData> GameModel::GetCameraData(int RowCount, int ColumnCount) const {
  std::optional<CameraDataList> list = GetCameraDataList();
  if (!list) return std::nullopt;
  for (const CameraData& entry : list->CameraDatas)
    if (entry.RowCount == RowCount && entry.ColumnCount == ColumnCount) return entry;
  return std::nullopt;
}

std::optional<WrapperLevelData> GameModel::GetLevelData(int levelID) const {
  if (levelID > maxLevel) return GetRandomLevelData(levelID);

  int fileNumber = 1;
  if (levelID != 1) {
    const float quotient = std::floor(static_cast<float>(levelID) / static_cast<float>(jsonSize));
    // Only a jsonSize below 1 can push the quotient out of range.
    if (!std::isfinite(quotient) || quotient < static_cast<float>(std::numeric_limits<int>::min()) ||
        quotient >= static_cast<float>(std::numeric_limits<int>::max())) {
      engine::log::error(fmt::format("GetLevelData({}): jsonSize is {}; it must be at least 1 (levels per file)",
                                     levelID, jsonSize));
      return std::nullopt;
    }
    fileNumber = static_cast<int>(quotient);
  }

  try {
    engine::log::info(fmt::format("{} | {} | LevelData_{}", Level(), levelID, padded(fileNumber, 4)));
    const std::string path = (_dataPath / ("LevelDatas/" + LevelFileName(fileNumber))).string();
    std::optional<WrapperLevelData> level = FileSystem::Load<WrapperLevelData>(path);
    if (level && level->Type < 0) return std::nullopt;
    return level;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::optional<WrapperLevelData> GameModel::GetRandomLevelData(int levelID) const {
  if (maxLevel < 1) {
    engine::log::error(fmt::format("GetLevelData({}): maxLevel is {}; it must be at least 1 to wrap later levels",
                                   levelID, maxLevel));
    return std::nullopt;
  }
  const int r = levelID % maxLevel;
  return GetLevelData(r == 0 ? maxLevel : r);
}

}  // namespace tq::vorn::game
