/*
 * Turns a type's mangled name into readable text with the C++ ABI demangler, then keeps what
 * follows the last top-level scope separator.
 */
#include "framework/core/ClassName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace tq::vorn::framework::core {

std::string ShortClassName(const std::type_info& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  const std::string full = status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());

  // The last "::" outside template arguments starts the short name; "(anonymous namespace)::X" gives X.
  std::size_t start = 0;
  // Separators inside brackets don't count, so a::Box<b::C> yields Box<b::C> rather than C>.
  int depth = 0;
  for (std::size_t i = 0; i + 1 < full.size(); ++i) {
    const char c = full[i];
    if (c == '<' || c == '(') ++depth;
    if (c == '>' || c == ')') --depth;
    if (depth == 0 && c == ':' && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace tq::vorn::framework::core
