/*
 * Keeps four on/off settings as integers in a key-value store, which holds the only copy. The
 * getters and setters go through readFlag and writeFlag, so a write also raises the change
 * notification, with the store key as the property name.
 */
#include "framework/model/BaseGameModel.h"

#include "engine/store/key_value_store.h"

namespace tq::vorn::framework::game {

// Going through the setters writes each value back even when it was stored: a stored 5 reads as
// false and becomes 0. Overrides of OnPropertyChanged in derived classes don't run during this
// constructor.
BaseGameModel::BaseGameModel(engine::KeyValueStore& store) : store_(store) {
  IsMusicOn(storedFlagOr(prefKey_IsMusicOn, true));
  IsSoundOn(storedFlagOr(prefKey_IsSoundOn, true));
  IsHapticOn(storedFlagOr(prefKey_IsHapticOn, true));
  IsAdminOn(storedFlagOr(prefKey_IsAdminOn, false));
}

bool BaseGameModel::storedFlagOr(const std::string& key, bool fallback) const {
  // Checking for the key first keeps an absent setting, which takes the fallback, apart from a
  // stored 0.
  return store_.hasKey(key) ? readFlag(key) : fallback;
}

bool BaseGameModel::readFlag(const std::string& key) const { return store_.getInt(key) == 1; }

void BaseGameModel::writeFlag(const std::string& key, bool value) {
  // Stored before notifying, so a handler that reads the setting back sees the new value.
  store_.setInt(key, value ? 1 : 0);
  OnPropertyChanged(key);
}

bool BaseGameModel::IsMusicOn() const { return readFlag(prefKey_IsMusicOn); }
void BaseGameModel::IsMusicOn(bool value) { writeFlag(prefKey_IsMusicOn, value); }
bool BaseGameModel::IsSoundOn() const { return readFlag(prefKey_IsSoundOn); }
void BaseGameModel::IsSoundOn(bool value) { writeFlag(prefKey_IsSoundOn, value); }
bool BaseGameModel::IsHapticOn() const { return readFlag(prefKey_IsHapticOn); }
void BaseGameModel::IsHapticOn(bool value) { writeFlag(prefKey_IsHapticOn, value); }
bool BaseGameModel::IsAdminOn() const { return readFlag(prefKey_IsAdminOn); }
void BaseGameModel::IsAdminOn(bool value) { writeFlag(prefKey_IsAdminOn, value); }

}  // namespace tq::vorn::framework::game
