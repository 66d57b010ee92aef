#pragma once
// ReceivableRef: a non-owning entry of a child or mediator list. When the receivable is a scene
// component it watches the component's life, so a destroyed member reads as absent instead of
// dangling; a receivable that is not a scene object is trusted to outlive the list.

#include <memory>

#include "engine/scene/object.h"
#include "framework/core/IReceivable.h"

namespace tq::vorn::framework::core {

class ReceivableRef {
 public:
  explicit ReceivableRef(IReceivable* receivable) : target_(receivable) {
    if (const auto* object = dynamic_cast<const engine::Object*>(receivable)) {
      life_ = object->lifeToken();
      tracked_ = true;
    }
  }

  // The receivable, or null once its scene object has been destroyed.
  IReceivable* get() const { return tracked_ && life_.expired() ? nullptr : target_; }
  // Identity, also after the target is gone.
  bool Is(const IReceivable* other) const { return target_ == other; }

 private:
  IReceivable* target_;
  std::weak_ptr<engine::LifeToken> life_;
  bool tracked_ = false;
};

}  // namespace tq::vorn::framework::core
