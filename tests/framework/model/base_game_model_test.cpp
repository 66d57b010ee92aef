// The four settings flags: normalisation at construction, reads from the store, notifying writes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/store/key_value_store.h"
#include "framework/model/BaseGameModel.h"

namespace {

using tq::vorn::framework::core::BaseModel;
using tq::vorn::framework::core::PropertyChangedEventArgs;

// Adds nothing but a constructor that hands the store to the base, so the tests below exercise the
// base class itself.
class Settings final : public tq::vorn::framework::game::BaseGameModel {
 public:
  explicit Settings(engine::KeyValueStore& store) : BaseGameModel(store) {}
};

struct BaseGameModelTest : ::testing::Test {
  // The framework builds a new fixture for each test, so a flag written by one test is not seen by
  // the next. The models keep using this store, so it has to outlive them.
  std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::openInMemory();
};

TEST_F(BaseGameModelTest, FreshStoreGetsMusicSoundHapticsOnAndAdminOff) {
  Settings settings(*store);
  EXPECT_EQ(store->getInt("IsMusicOn"), 1);
  EXPECT_EQ(store->getInt("IsSoundOn"), 1);
  EXPECT_EQ(store->getInt("IsHapticOn"), 1);
  // The key's presence is asserted apart from its value, so a 0 that merely stood for a missing
  // key could not pass.
  ASSERT_TRUE(store->hasKey("IsAdminOn"));
  EXPECT_EQ(store->getInt("IsAdminOn"), 0);
  EXPECT_TRUE(settings.IsMusicOn());
  EXPECT_FALSE(settings.IsAdminOn());
}

TEST_F(BaseGameModelTest, StoredValuesOtherThanOneReadAsOffAndAreRewrittenAsZero) {
  // Seeded before the model exists, because the constructor does the normalising: 2 and -1 both
  // end as 0, and 1 stays 1.
  store->setInt("IsSoundOn", 2);
  store->setInt("IsMusicOn", 0);
  store->setInt("IsAdminOn", 1);
  store->setInt("IsHapticOn", -1);
  Settings settings(*store);
  EXPECT_EQ(store->getInt("IsSoundOn"), 0);
  EXPECT_EQ(store->getInt("IsMusicOn"), 0);
  EXPECT_EQ(store->getInt("IsAdminOn"), 1);
  EXPECT_EQ(store->getInt("IsHapticOn"), 0);

  store->setInt("IsMusicOn", 2);  // reads go to the store every time
  EXPECT_FALSE(settings.IsMusicOn());
  store->setInt("IsMusicOn", 1);
  EXPECT_TRUE(settings.IsMusicOn());
}

// A handler reads the model inside the notification: the new value is already stored.
TEST_F(BaseGameModelTest, EveryWriteNotifiesWithThePropertyNameOnceTheValueIsStored) {
  Settings settings(*store);
  std::vector<std::string> names;
  settings.PropertyChanged.Subscribe([&](BaseModel&, const PropertyChangedEventArgs& e) {
    // The property name doubles as the store key, so one lookup serves all four flags.
    names.push_back(e.PropertyName + "=" + std::to_string(store->getInt(e.PropertyName)));
  });
  settings.IsHapticOn(true);
  // Writing the value already held still notifies, hence two equal entries at the head of the
  // expected list.
  settings.IsHapticOn(true);
  settings.IsAdminOn(true);
  settings.IsMusicOn(false);
  settings.IsSoundOn(false);
  EXPECT_EQ(names, (std::vector<std::string>{"IsHapticOn=1", "IsHapticOn=1", "IsAdminOn=1", "IsMusicOn=0",
                                             "IsSoundOn=0"}));
  EXPECT_EQ(store->getInt("IsAdminOn"), 1);
  EXPECT_EQ(store->getInt("IsMusicOn"), 0);
}

}  // namespace
