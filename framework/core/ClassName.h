#pragma once
// The short name of an object's run-time class, without namespaces ("GameManager"): the name the
// framework's messages put in square brackets.

#include <string>
#include <typeinfo>

namespace tq::vorn::framework::core {

std::string ShortClassName(const std::type_info& type);

template <class T>
std::string ClassNameOf(const T& object) {
  return ShortClassName(typeid(object));
}

}  // namespace tq::vorn::framework::core
