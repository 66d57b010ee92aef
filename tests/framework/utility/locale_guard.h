#pragma once
// Locales for tests that need no installed locale: the classic one, and one with a decimal comma and
// digit grouping (as many European locales have). GlobalLocaleGuard switches the program's global
// locale for one test and restores it afterwards.

#include <locale>
#include <string>

namespace testing_support {

class GlobalLocaleGuard {
 public:
  explicit GlobalLocaleGuard(const std::locale& locale) : previous_(std::locale::global(locale)) {}
  ~GlobalLocaleGuard() { std::locale::global(previous_); }
  GlobalLocaleGuard(const GlobalLocaleGuard&) = delete;
  GlobalLocaleGuard& operator=(const GlobalLocaleGuard&) = delete;

 private:
  std::locale previous_;
};

class CommaPunct final : public std::numpunct<char> {
 protected:
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

inline std::locale CommaLocale() { return std::locale(std::locale::classic(), new CommaPunct); }

}  // namespace testing_support
