#include "framework/utility/AbbrevationUtility.h"

#include <cmath>
#include <cstdlib>

#include "framework/utility/NumberText.h"

namespace tq::vorn::framework::utility {
namespace {

// Nearest integer, an exact half going to the even neighbour, whatever the floating-point
// environment's rounding mode.
float RoundHalfToEven(float value) {
  const float down = std::floor(value);
  const float fraction = value - down;
  if (fraction < 0.5f) return down;
  if (fraction > 0.5f) return down + 1.0f;
  return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

}  // namespace

const std::map<int, std::string>& AbbrevationUtility::abbrevations() {
  static const std::map<int, std::string> table{{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
  return table;
}

std::string AbbrevationUtility::AbbreviateNumber(float number) {
  // An infinity would pass every threshold and leave nothing but not-a-number to write.
  if (std::isfinite(number)) {
    const auto& table = abbrevations();
    for (auto entry = table.rbegin(); entry != table.rend(); ++entry) {
      const float key = static_cast<float>(entry->first);
      if (std::fabs(number) < key) continue;
      const float rem = std::fmod(number, key);
      // The quotient lands a hair off the whole number it stands for (9e9 is not a float), and the
      // text drops any fraction: rounding keeps 9.5e9 from reading 8.5B.
      const float whole = std::round((number - rem) / key);
      const float tenths = rem / static_cast<float>(entry->first / 10);
      int digit = static_cast<int>(RoundHalfToEven(tenths));
      if (digit == 10) digit = 9;
      if (digit == -10) digit = -9;
      const std::string sign = number < 0.0f ? "-" : "";
      return sign + NumberText::Integral(std::fabs(whole)) + "." + std::to_string(std::abs(digit)) + entry->second;
    }
  }
  return NumberText::InCurrentLocale(number);
}

}  // namespace tq::vorn::framework::utility
