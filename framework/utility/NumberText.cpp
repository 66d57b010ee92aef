#include "framework/utility/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace tq::vorn::framework::utility {
namespace {

constexpr int kPlainMinExponent = -4;
constexpr int kPlainMaxExponent = 14;

std::string NonFinite(float value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Infinity" : "Infinity";
}

// Lays the shortest round-trip digits out in plain or scientific notation with the given point;
// alwaysPlain pads large exponents with zeros instead.
std::string Format(float value, char point, bool alwaysPlain = false) {
  if (!std::isfinite(value)) return NonFinite(value);
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));

  // Shortest scientific form: [-]d[.ddd]e(+|-)xx
  const bool negative = text.front() == '-';
  const std::size_t e = text.find('e');
  std::string digits;
  for (char c : text.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
    if (c != '.') digits += c;
  const int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());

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
