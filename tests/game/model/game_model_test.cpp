// The game model's saved progress: normalisation at construction, silent and notifying writes, and
// the thousands format.

#include <gtest/gtest.h>

#include <climits>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/key_value_store.h"
#include "game/model/GameModel.h"
#include "tests/framework/utility/locale_guard.h"

namespace {

using tq::vorn::framework::core::BaseModel;
using tq::vorn::framework::core::PropertyChangedEventArgs;
using tq::vorn::game::GameModel;

// GoogleTest builds a new fixture for every test, so each begins with an empty store. A test that
// needs stored progress must write it before it builds the model, because the constructor
// normalises the keys.
struct GameModelTest : ::testing::Test {
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
};

TEST_F(GameModelTest, FreshStoreGetsEveryKeyWithItsDefault) {
  GameModel model(*store, {});
  const std::vector<std::pair<std::string, int>> expected = {
      {"Mechanic", 0}, {"Tutorial", 0}, {"Level", 0}, {"TotalMoneyCount", 0}, {"Sound", 1}, {"Haptic", 1},
      {"SoundTrac", 1}, {"Money", 0}, {"IsMusicOn", 1}, {"IsSoundOn", 1}, {"IsHapticOn", 1}, {"IsAdminOn", 0}};
  for (const auto& [key, value] : expected) {
    // hasKey separates a stored 0 from a key that was never written.
    EXPECT_TRUE(store->hasKey(key)) << key;
    EXPECT_EQ(store->getInt(key), value) << key;
  }
  EXPECT_EQ(model.jsonSize, 1);
  EXPECT_EQ(model.maxLevel, 19);
}

TEST_F(GameModelTest, StoredProgressIsKeptButMechanicIsReset) {
  store->setInt("Mechanic", 3);
  store->setInt("Level", 7);
  store->setInt("Tutorial", 1);
  // A stored 0 for Sound and SoundTrac differs from the default of 1, so the test fails if
  // construction overwrites values that are already there. Haptic is left out and must come back
  // as 1.
  store->setInt("Sound", 0);
  store->setInt("SoundTrac", 0);
  store->setInt("Money", 250);
  GameModel model(*store, {});
  EXPECT_EQ(model.Mechanic(), 0);
  EXPECT_EQ(model.Level(), 7);
  EXPECT_EQ(model.Tutorial(), 1);
  EXPECT_EQ(model.Sound(), 0);
  EXPECT_EQ(model.SoundTrac(), 0);
  EXPECT_EQ(model.Haptic(), 1);
  EXPECT_EQ(model.Money(), 250);
}

TEST_F(GameModelTest, AStoredLevelBelowZeroStartsOverAtZeroWithAnError) {
  for (const int stored : {-1, INT_MIN}) {
    store->setInt("Level", stored);
    // The sink must exist before the model, since the error is logged during construction; a new
    // one per round keeps the list at one message.
    engine::CaptureSink log;
    GameModel model(*store, {});
    EXPECT_EQ(model.Level(), 0) << stored;
    EXPECT_EQ(store->getInt("Level"), 0) << stored;
    EXPECT_EQ(log.errors(), (std::vector<std::string>{"the stored Level is " + std::to_string(stored) +
                                                      ", below the first level; it is set to 0"}));
  }
  store->setInt("Level", 0);
  engine::CaptureSink log;
  GameModel model(*store, {});
  EXPECT_TRUE(log.errors().empty());
}

// A handler that reads the model inside the notification sees the value just written.
TEST_F(GameModelTest, ProgressWritesAreSilentAndSettingWritesNotifyEveryTimeOnceStored) {
  GameModel model(*store, {});
  std::vector<std::string> names;
  // The property name is also the store key, which lets one handler look up the value behind any
  // of these notifications.
  model.PropertyChanged.Subscribe([&](BaseModel&, const PropertyChangedEventArgs& e) {
    names.push_back(e.PropertyName + "=" + std::to_string(store->getInt(e.PropertyName)));
  });
  model.Level(8);
  model.Tutorial(1);
  model.Mechanic(2);
  model.Money(5);
  // Writing the same 5 again must notify again: an unchanged value does not suppress the event.
  model.Money(5);
  model.TotalMoneyCount(9);
  model.Sound(0);
  model.Haptic(0);
  model.SoundTrac(1);
  EXPECT_EQ(names, (std::vector<std::string>{"Money=5", "Money=5", "TotalMoneyCount=9", "Sound=0", "Haptic=0",
                                             "SoundTrac=1"}));
  EXPECT_EQ(store->getInt("Level"), 8);
  EXPECT_EQ(store->getInt("Money"), 5);

  store->setInt("Level", 11);  // reads go to the store every time
  EXPECT_EQ(model.Level(), 11);
}

TEST_F(GameModelTest, NumberFormttedShowsThousandsWithOneDecimal) {
  GameModel model(*store, {});
  // The count is divided by 1000 and rounded half away from zero: 1250 gives 1.25 and then 1.3, 50
  // gives 0.1, 49 gives 0.0. Seven significant digits are kept, so 2147483.647 shows as 2147484.0.
  const std::vector<std::pair<int, std::string>> cases = {
      {1234, "1.2K"}, {500, "0.5K"}, {0, "0.0K"},     {49, "0.0K"},        {50, "0.1K"},
      {1250, "1.3K"}, {1050, "1.1K"}, {-1234, "-1.2K"}, {999999, "1000.0K"}, {2147483647, "2147484.0K"}};
  testing_support::GlobalLocaleGuard classic(std::locale::classic());
  for (const auto& [count, text] : cases) EXPECT_EQ(model.NumberFormtted(count), text) << count;
}

TEST_F(GameModelTest, NumberFormttedWritesTheCurrentLocalesDecimalSeparator) {
  GameModel model(*store, {});
  // The locale changes after the model is built, so the separator has to be looked up when the
  // number is formatted and not stored at construction.
  testing_support::GlobalLocaleGuard comma(testing_support::CommaLocale());
  EXPECT_EQ(model.NumberFormtted(1234), "1,2K");
  EXPECT_EQ(model.NumberFormtted(-2147483647), "-2147484,0K");  // no digit grouping
}

}  // namespace
