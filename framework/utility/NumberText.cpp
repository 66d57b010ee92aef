#include "framework/utility/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include <fmt/format.h>

namespace tq::vorn::framework::utility {
namespace {

constexpr int kPlainMinExponent = -4;
constexpr int kPlainMaxExponent = 14;

std::string NonFinite(float value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// The shortest digits that read back as the value, and the power of ten of the first digit:
// 0.0125f gives "125" and -2, 3e20f gives "3" and 20.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal ShortestDecimal(float value) {
  // fmt writes the shortest round-trip form, in plain ("0.0125") or exponent ("3e+20") notation.
  const std::string text = fmt::format("{}", value);
  Decimal decimal;
  std::string_view body = text;
  decimal.negative = !body.empty() && body.front() == '-';
  if (decimal.negative) body.remove_prefix(1);
  const std::size_t e = body.find('e');
  const int scale = e == std::string_view::npos ? 0 : std::atoi(std::string(body.substr(e + 1)).c_str());
  const std::string_view mantissa = body.substr(0, e);
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  decimal.exponent = scale + static_cast<int>(point) - 1;
  for (char c : mantissa)
    if (c != '.') decimal.digits += c;
  const std::size_t first = decimal.digits.find_first_not_of('0');
  if (first == std::string::npos) return {decimal.negative, "0", 0};
  decimal.digits.erase(0, first);
  decimal.exponent -= static_cast<int>(first);
  decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
  return decimal;
}

// Lays the shortest round-trip digits out in plain or scientific notation with the given point;
// alwaysPlain pads large exponents with zeros instead.
std::string Format(float value, char point, bool alwaysPlain = false) {
  if (!std::isfinite(value)) return NonFinite(value);
  const auto [negative, digits, exponent] = ShortestDecimal(value);

  std::string out = negative ? "-" : "";
  if ((exponent >= kPlainMinExponent && exponent <= kPlainMaxExponent) || (alwaysPlain && exponent >= 0)) {
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
      out += '0';
      out += point;
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    } else if (exponent + 1 >= count) {
      out += digits;
      out.append(static_cast<std::size_t>(exponent + 1 - count), '0');
    } else {
      out += digits.substr(0, static_cast<std::size_t>(exponent + 1));
      out += point;
      out += digits.substr(static_cast<std::size_t>(exponent + 1));
    }
    return out;
  }
  out += digits.front();
  if (digits.size() > 1) {
    out += point;
    out += digits.substr(1);
  }
  out += exponent < 0 ? "E-" : "E+";
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

}  // namespace

std::string NumberText::Invariant(float value) { return Format(value, '.'); }

std::string NumberText::InLocale(float value, const std::locale& locale) {
  return Format(value, std::use_facet<std::numpunct<char>>(locale).decimal_point());
}

std::string NumberText::InCurrentLocale(float value) { return InLocale(value, std::locale()); }

std::string NumberText::Integral(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  const float whole = std::trunc(value);
  // Shortest round-trip digits padded with zeros: exact for every integer a float holds below 2^24.
  return Format(whole == 0.0f ? 0.0f : whole, '.', true);
}

}  // namespace tq::vorn::framework::utility
