#pragma once
// NumberText: the text of a single-precision number as the framework writes it everywhere (labels,
// log lines, abbreviated counters).
//
//   NumberText::Invariant(0.5f)        "0.5"
//   NumberText::Invariant(1.0f)        "1"
//   NumberText::Invariant(11.0f / 12)  "0.9166667"
//   NumberText::Invariant(1e20f)       "1E+20"
//
// The digits are the fewest that read back as the same float. Plain notation is used for decimal
// exponents from -4 to 14 ("0.0001"), scientific ("1.5E+20", "1E-05") outside them; not-a-number and the
// infinities read "NaN", "Infinity" and "-Infinity". Digit grouping is never applied.

#include <locale>
#include <string>

namespace tq::vorn::framework::utility {

class NumberText {
 public:
  // Locale-independent: the decimal point is always '.'. Use it for anything read back by code.
  static std::string Invariant(float value);
  // The same text with the decimal point of `locale` (its numpunct facet).
  static std::string InLocale(float value, const std::locale& locale);
  // The same text in the program's current global locale (std::locale()).
  static std::string InCurrentLocale(float value);
  // An integral float as a plain integer, never scientific ("1024", "-3", "100000000000"): the
  // shortest round-trip digits padded with zeros.
  // A fraction, if any, is dropped toward zero; non-finite values read as in Invariant.
  static std::string Integral(float value);
};

}  // namespace tq::vorn::framework::utility
