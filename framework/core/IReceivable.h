#pragma once
// IReceivable: anything a manager or a mediator delivers events to.

#include "framework/core/BaseEventArgs.h"

namespace tq::vorn::framework::core {

class IReceivable {
 public:
  virtual ~IReceivable() = default;
  virtual void Receive(const BaseEventArgs& baseEventArgs) = 0;
};

}  // namespace tq::vorn::framework::core
