#pragma once
// BaseGameModel: a model with the four on/off settings (music, sound, haptics, administrator mode),
// each kept in the key-value store as 1 or 0 and read from it on every access (nothing is cached).

#include <string>

#include "framework/core/BaseModel.h"

namespace engine {
class KeyValueStore;
}

namespace tq::vorn::framework::game {

class BaseGameModel : public core::BaseModel {
 public:
  const std::string prefKey_IsMusicOn = "IsMusicOn";
  const std::string prefKey_IsSoundOn = "IsSoundOn";
  const std::string prefKey_IsHapticOn = "IsHapticOn";
  const std::string prefKey_IsAdminOn = "IsAdminOn";

  // True exactly when the stored integer is 1; a write stores 1 or 0 and always notifies.
  bool IsMusicOn() const;
  void IsMusicOn(bool value);
  bool IsSoundOn() const;
  void IsSoundOn(bool value);
  bool IsHapticOn() const;
  void IsHapticOn(bool value);
  bool IsAdminOn() const;
  void IsAdminOn(bool value);

 protected:
  // Normalises the four keys: absent ones get their default (on, on, on, off), any stored value
  // other than 1 becomes 0.
  explicit BaseGameModel(engine::KeyValueStore& store);

  engine::KeyValueStore& store() const { return store_; }

 private:
  bool readFlag(const std::string& key) const;
  void writeFlag(const std::string& key, bool value);
  bool storedFlagOr(const std::string& key, bool fallback) const;

  engine::KeyValueStore& store_;
};

}  // namespace tq::vorn::framework::game
