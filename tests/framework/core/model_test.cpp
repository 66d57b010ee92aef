// The observable model: handlers in subscription order, unsubscribing, and handlers of destroyed
// components.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "framework/core/BaseModel.h"
#include "tests/support/test_engine.h"

namespace {

using tq::vorn::framework::core::BaseModel;
using tq::vorn::framework::core::PropertyChangedEventArgs;

// Gives the tests a public way to raise a change for any property name.
class Model final : public BaseModel {
 public:
  void Raise(const std::string& name) { OnPropertyChanged(name); }
};

TEST(BaseModel, CallsEveryHandlerInSubscriptionOrderWithSenderAndName) {
  Model model;
  model.Raise("Nobody");  // nothing subscribed: nothing happens
  std::vector<std::string> calls;
  model.PropertyChanged.Subscribe([&](BaseModel& sender, const PropertyChangedEventArgs& e) {
    // Compares addresses, so the handler must receive the model itself and not a copy.
    EXPECT_EQ(&sender, &model);
    calls.push_back("first:" + e.PropertyName);
  });
  // Keeps the subscription handle, the only thing Unsubscribe is given to find this handler.
  const auto second = model.PropertyChanged.Subscribe(
      [&](BaseModel&, const PropertyChangedEventArgs& e) { calls.push_back("second:" + e.PropertyName); });

  model.Raise("Money");
  model.PropertyChanged.Unsubscribe(second);
  model.PropertyChanged.Unsubscribe(12345);  // unknown: ignored
  model.Raise("Sound");
  // Money reaches both handlers; Sound comes after the second was removed and reaches the first
  // alone.
  EXPECT_EQ(calls, (std::vector<std::string>{"first:Money", "second:Money", "first:Sound"}));
}

TEST(BaseModel, HandlersSubscribedWhenARaiseStartsAreTheOnesCalled) {
  Model model;
  std::vector<std::string> calls;
  // Declared ahead of the handlers because the second one captures it by reference to unsubscribe
  // the first.
  tq::vorn::framework::core::PropertyChangedEvent::Subscription later = 0;
  later = model.PropertyChanged.Subscribe([&](BaseModel&, const PropertyChangedEventArgs&) { calls.push_back("later"); });
  model.PropertyChanged.Subscribe([&](BaseModel&, const PropertyChangedEventArgs&) {
    calls.push_back("adder");
    model.PropertyChanged.Unsubscribe(later);
    model.PropertyChanged.Subscribe([&](BaseModel&, const PropertyChangedEventArgs&) { calls.push_back("new"); });
  });
  // The handler "later" runs first, then "adder" removes it and subscribes "new". The raise keeps
  // to the handlers it started with, so "new" is not called, and changing the list from inside a
  // handler is allowed.
  model.Raise("X");
  EXPECT_EQ(calls, (std::vector<std::string>{"later", "adder"}));
}

TEST(BaseModel, HandlerOwnedByADestroyedComponentIsSkipped) {
  testing_support::TestEngine t;
  engine::SceneObject& object = t.scene().createObject("Screen");
  Model model;
  int calls = 0;
  // Passing the object ties the handler's life to it, so no explicit Unsubscribe is needed.
  model.PropertyChanged.Subscribe([&](BaseModel&, const PropertyChangedEventArgs&) { ++calls; }, object);
  model.Raise("Sound");
  object.destroy();
  t.frame();
  model.Raise("Sound");
  // The single call comes from the raise before the object was destroyed.
  EXPECT_EQ(calls, 1);
}

}  // namespace
