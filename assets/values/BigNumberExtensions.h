#pragma once
// Static operations on big integers: the short display form ("1,23K", "5M", "1ab"), the packing
// into one 32-bit int for leaderboards, and scaling by floats in fixed point.
//
// Short forms of four or more digits are cached for the process (one cache per form, so that a
// value formatted by one form never comes back in another's). The caches only grow; tests may
// call ResetCache().
#include <cstdint>
#include <string>

#include <gmpxx.h>

namespace vantor::core {

class BigNumberExtensions {
public:
    // Head digits, ',' and the next two digits (cut, not rounded) and the thousands suffix; the
    // two digits are left out when they are "00". Up to three digits come back as they are.
    // A negative value is written as '-' followed by the form of its magnitude.
    static std::string ToPrettyString(const mpz_class& value);
    // The suffix of `numberOfThousands` three-digit groups: 2 "K", 3 "M", 4 "B", 5 "T", then two
    // lower-case letters from "ab" (6) on; "" for 1 or less.
    static std::string GetStringModifier(int numberOfThousands);
    // As ToPrettyString with `symbolsAfterComa` digits after the head (clamped to the digits
    // there are, and to 0 at least).
    static std::string ToPrettyFracturedString(const mpz_class& value, int symbolsAfterComa = 1);
    // Head, ',' and always the next digit, even when 0 ("1,0K"); short values as they are.
    static std::string ToFracturedPrettyString(const mpz_class& value);
    static std::string DuplicateSymbol(char symbol, int numberOfTimes);

    // The digit count minus `presicionDigitsCount`, followed by the first digits, read as an int;
    // values with fewer digits than that come back as they are; 0 when the packed text is not an
    // int (negative values of that length, or results beyond 32 bits).
    static int32_t ToCompressedInt(const mpz_class& number, int presicionDigitsCount = 3);

    // Fixed-point scaling. Below 10000: ceil(int(v) * f) in single precision; otherwise
    // v * int(precision * f) / precision, truncating. 0 when f is 0, and 0 with an
    // error log when f is NaN or infinite.
    static mpz_class MultiplyByFloat(const mpz_class& bigInt, float value, int precision = 1000);
    static mpz_class MultiplyByDouble(const mpz_class& bigInt, double value, int precision = 1000);
    // (v * precision) / int(precision * f), a divisor of 0 counting as 1.
    static mpz_class DivideByFloat(const mpz_class& bigInt, float value, int precision = 1000);
    // number^power: in single precision while the running value stays at or below 1000, then by
    // MultiplyByFloat steps.
    static mpz_class BigNumberPow(float number, int64_t power);

    static void ResetCache();
};

}  // namespace vantor::core
