/*
 * Holds a group without duplicates and passes each broadcast straight to the members other than
 * the sender, in the order they joined.
 */
#include "framework/core/BaseMediator.h"

#include "engine/core/log.h"
#include "framework/core/ClassName.h"

namespace tq::vorn::framework::core {

void BaseMediator::Add(IReceivable* receivable) {
  if (!receivable) {
    engine::log::error("[_receivables] of [" + ClassNameOf(*this) + "] cannot hold a null receivable; the call is ignored");
    return;
  }
  for (const ReceivableRef& entry : _receivables)
    if (entry.Is(receivable)) return;
  _receivables.emplace_back(receivable);
}

void BaseMediator::Broadcast(IReceivable* receivable, const BaseEventArgs& baseEventArgs) {
  // Entry by entry while walking (by index, so a member added during delivery cannot break the walk).
  for (std::size_t i = 0; i < _receivables.size(); ++i) {
    // The sender is ruled out before its entry is resolved, so it is neither called nor reported
    // as destroyed.
    if (_receivables[i].Is(receivable)) continue;
    IReceivable* member = _receivables[i].get();
    if (!member) {
      engine::log::error("[_receivables] of [" + ClassNameOf(*this) + "] holds a destroyed member; " +
                         ClassNameOf(baseEventArgs) + " skipped it");
      // The entry stays in the list, so each later broadcast that reaches it logs the error again.
      continue;
    }
    member->Receive(baseEventArgs);
  }
}

}  // namespace tq::vorn::framework::core
