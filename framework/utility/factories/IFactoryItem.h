#pragma once
// IFactoryItem: what a factory's product answers. IFactoryItem<TArg> is initialised with an argument
// record; IFactoryItem<TArg, TEnum> also names the kind of template it was made from.

#include <type_traits>

#include "framework/utility/factories/IFactoryItemArg.h"

namespace tq::vorn::framework::utility::factories {

template <class TArg, class TEnum = void>
class IFactoryItem;

template <class TArg>
class IFactoryItem<TArg, void> {
  static_assert(std::is_base_of_v<IFactoryItemArg, TArg>, "IFactoryItem<TArg>: TArg must implement IFactoryItemArg");

 public:
  virtual ~IFactoryItem() = default;

  // The property Arg.
  virtual const TArg& Arg() const = 0;
  virtual void SetArg(const TArg& arg) = 0;
  // Called by the factory on every new product, before it is handed out.
  virtual void ReInitialize(const TArg& arg) = 0;
};

template <class TArg, class TEnum>
class IFactoryItem : public IFactoryItem<TArg, void> {
  static_assert(std::is_enum_v<TEnum>, "IFactoryItem<TArg, TEnum>: TEnum must be an enumeration");

 public:
  virtual TEnum TemplateType() const = 0;
};

}  // namespace tq::vorn::framework::utility::factories
