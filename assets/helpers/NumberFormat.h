#pragma once
// Number texts in the invariant culture, with the system's format strings.
//
// Standard formats: a letter with an optional precision of up to two digits - "D" (integers only;
// minimum digit count), "F" (fixed decimals, 2 by default), "N" (as F, thousands grouped with ','),
// "E" (d.ddddddE+ddd), "G" (shortest round-trip text, or that many significant digits), "P"
// (percent, "12.50 %"), "X" (hexadecimal, integers only), "R" (round-trip).
// Any other text is a custom format: '0' (digit or zero), '#' (digit if any), '.', ',' (grouping
// between digit placeholders, dividing by 1000 right before the point), '%', quoted literals
// ('..' or ".."), '\' escapes, and up to three ';' sections (positive; negative; zero). Digits of a
// custom format are placed as one run at the first integer placeholder and one run after the point.
//
// Rounding is half away from zero on decimal digits. Floats are first written with 7 significant
// digits, doubles with 15 (custom formats) - so "0.0" of 1.15f is "1.2", not the "1.1" that the
// binary value 1.1499999761... would round to. Standard formats round the exact binary value.
// A zero result carries no minus sign ("0.0" of -0.01 is "0.0").
#include <cstdint>
#include <string>
#include <string_view>

namespace vantor::core {

class NumberFormat {
public:
    // False (out untouched) for a format the value's kind does not support ("D" of a float, an
    // unknown standard letter).
    static bool TryFormat(int64_t value, std::string_view format, std::string& out);
    static bool TryFormat(double value, std::string_view format, std::string& out);
    static bool TryFormat(float value, std::string_view format, std::string& out);

    // Throwing forms: FormatException("Format specifier was invalid.").
    static std::string Format(int64_t value, std::string_view format);
    static std::string Format(double value, std::string_view format);
    static std::string Format(float value, std::string_view format);
};

}  // namespace vantor::core
