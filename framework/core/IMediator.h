#pragma once
// IMediator: a group of siblings; a broadcast reaches every member but the sender.

#include "framework/core/BaseEventArgs.h"
#include "framework/core/IReceivable.h"

namespace tq::vorn::framework::core {

class IMediator {
 public:
  virtual ~IMediator() = default;
  virtual void Add(IReceivable* receivable) = 0;
  // `receivable` is the sender; it is left out by identity.
  virtual void Broadcast(IReceivable* receivable, const BaseEventArgs& baseEventArgs) = 0;
};

}  // namespace tq::vorn::framework::core
