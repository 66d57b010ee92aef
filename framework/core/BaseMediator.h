#pragma once
// BaseMediator: a plain object joining a group of sibling receivables, in registration order.
// Members hold it through shared pointers, so it lives as long as any member does.

#include <vector>

#include "framework/core/IMediator.h"
#include "framework/core/ReceivableRef.h"

namespace tq::vorn::framework::core {

class BaseMediator : public IMediator {
 public:
  // Appends a member; the same object a second time is ignored without a message.
  void Add(IReceivable* receivable) final;
  // Delivers to every member but the sender, first to last; a sender that is no member excludes nobody.
  void Broadcast(IReceivable* receivable, const BaseEventArgs& baseEventArgs) override;

 protected:
  std::vector<ReceivableRef> _receivables;
};

}  // namespace tq::vorn::framework::core
