#pragma once
// BaseEventArgs: the base of every event. An event's class is its identity (receivers test it with
// dynamic_cast) and its fields are its payload; a sender makes a fresh one per send and no receiver
// keeps it beyond its Receive call.

namespace tq::vorn::framework::core {

class BaseEventArgs {
 public:
  virtual ~BaseEventArgs() = default;

 protected:
  BaseEventArgs() = default;
  BaseEventArgs(const BaseEventArgs&) = default;
  BaseEventArgs& operator=(const BaseEventArgs&) = default;
};

}  // namespace tq::vorn::framework::core
