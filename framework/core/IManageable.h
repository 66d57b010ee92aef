#pragma once
// IManageable: anything that can be given a parent manager.

namespace tq::vorn::framework::core {

class BaseManager;

class IManageable {
 public:
  virtual ~IManageable() = default;
  virtual void InjectManager(BaseManager* manager) = 0;
};

}  // namespace tq::vorn::framework::core
