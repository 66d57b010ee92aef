#pragma once
// AbbrevationUtility: short texts for counters such as money. From a thousand up a number reads as
// its whole thousands, millions or billions, one decimal digit and a letter (1.2K, 25.0K, 1.5B);
// smaller numbers read as they are.

#include <map>
#include <string>

namespace tq::vorn::framework::utility {

class AbbrevationUtility {
 public:
  AbbrevationUtility() {}

  // The decimal digit is rounded half to even and never carries (1999 reads 1.9K); the point is
  // always '.'. Below 1000 (and for not-a-number or an infinity) the number's own text in the current
  // locale is returned. A negative number carries its sign on the whole part only: -1500 reads -1.5K.
  static std::string AbbreviateNumber(float number);

 private:
  // Threshold to suffix, ascending; built on first use.
  static const std::map<int, std::string>& abbrevations();
};

}  // namespace tq::vorn::framework::utility
