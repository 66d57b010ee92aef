#pragma once
// IFactoryItemArg: the marker of argument records that factories hand their products.

namespace tq::vorn::framework::utility::factories {

class IFactoryItemArg {
 public:
  virtual ~IFactoryItemArg() = default;
};

}  // namespace tq::vorn::framework::utility::factories
