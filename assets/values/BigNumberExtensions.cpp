/*
 * Turns big integers into short display texts, packs them into 32-bit ints and scales them by
 * floating-point factors. The display forms strip the sign, look the magnitude up in a
 * process-wide cache and build missing texts with one shared routine that works on the decimal
 * digits. Scaling turns the factor into an integer number of 1/precision steps, so large values
 * keep digits that a float would lose; powers start in float and continue with that scaling. The
 * caches are plain maps without a lock.
 */
#include "assets/values/BigNumberExtensions.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "platform/base/Checked.h"
#include "platform/base/Errors.h"
#include "platform/base/Log.h"
#include "platform/codec/Utf.h"

namespace vantor::core {

namespace {

using Cache = std::map<mpz_class, std::string>;

Cache& PrettyCache() {
    static Cache cache;
    return cache;
}
Cache& FracturedCache() {
    static Cache cache;
    return cache;
}
// One cache for each requested digit count, because the same value has a different text for each:
// 1234 is "1,2K" with one digit and "1,23K" with two.
std::map<int, Cache>& PrettyFracturedCaches() {
    static std::map<int, Cache> caches;
    return caches;
}

// Head and suffix of the decimal digits `s` (no sign, at least four digits) and the `k` digits
// after the head; the digits are shown when `always` or when they are not all zero.
std::string Shorten(const std::string& s, int k, bool always) {
    size_t length = s.size();
    int groups = int((length + 2) / 3);
    // A length divisible by three needs a full head of three digits, not an empty one. So 1234567
    // has head "1" and three groups, giving "1,23M" for k = 2, while 123456 has head "123" and two
    // groups, giving "123,45K".
    size_t headLength = length % 3 == 0 ? 3 : length % 3;
    size_t available = length - headLength;
    size_t count = size_t(std::clamp<int64_t>(k, 0, int64_t(available)));
    std::string head = s.substr(0, headLength);
    std::string next = s.substr(headLength, count);
    bool nonZero = std::any_of(next.begin(), next.end(), [](char c) { return c != '0'; });
    if ((always && !next.empty()) || nonZero) return head + "," + next + BigNumberExtensions::GetStringModifier(groups);
    return head + BigNumberExtensions::GetStringModifier(groups);
}

// `make` runs only on a miss, and the text is returned by value, so clearing the cache later does
// not affect callers.
template <typename F>
std::string Cached(Cache& cache, const mpz_class& value, F make) {
    auto it = cache.find(value);
    if (it != cache.end()) return it->second;
    std::string text = make();
    cache.emplace(value, text);
    return text;
}

mpz_class FromFloat(float f) {
    // ceil/trunc results are integral; non-finite ones clamp as the int conversion does.
    if (!std::isfinite(f)) return mpz_class(platform::FloatToInt<int32_t>(f));
    return mpz_class(double(f));
}

// The precision becomes a divisor in mpz_tdiv_q, which cannot take zero.
void CheckPrecision(int precision) {
    if (precision == 0) throw platform::DivideByZeroException("Attempted to divide by zero.");
}

}  // namespace

std::string BigNumberExtensions::GetStringModifier(int numberOfThousands) {
    switch (numberOfThousands) {
        case 2: return "K";
        case 3: return "M";
        case 4: return "B";
        case 5: return "T";
        default: break;
    }
    if (numberOfThousands < 2) return "";
    std::string text;
    // The letters are the two base-26 digits of the group count minus 5: 6 gives 0 and 1, "ab"; 30
    // gives 0 and 25, "az"; 31 gives 1 and 0, "ba".
    platform::codec::AppendUtf8(text, char32_t(U'a' + (numberOfThousands - 5) / 26));
    platform::codec::AppendUtf8(text, char32_t(U'a' + (numberOfThousands - 5) % 26));
    return text;
}

std::string BigNumberExtensions::ToPrettyString(const mpz_class& value) {
    // Shorten counts characters, so a '-' would shift the grouping. With the sign handled here,
    // the cache holds magnitudes only and 1234 and -1234 share one entry.
    if (sgn(value) < 0) return "-" + ToPrettyString(mpz_class(-value));
    auto it = PrettyCache().find(value);
    if (it != PrettyCache().end()) return it->second;
    std::string s = value.get_str();
    if (s.size() <= 3) return s;
    std::string text = Shorten(s, 2, false);
    PrettyCache().emplace(value, text);
    return text;
}

std::string BigNumberExtensions::ToPrettyFracturedString(const mpz_class& value, int symbolsAfterComa) {
    if (sgn(value) < 0) return "-" + ToPrettyFracturedString(mpz_class(-value), symbolsAfterComa);
    Cache& cache = PrettyFracturedCaches()[symbolsAfterComa];
    auto it = cache.find(value);
    if (it != cache.end()) return it->second;
    std::string s = value.get_str();
    if (s.size() <= 3) return s;
    std::string text = Shorten(s, symbolsAfterComa, false);
    cache.emplace(value, text);
    return text;
}

std::string BigNumberExtensions::ToFracturedPrettyString(const mpz_class& value) {
    if (sgn(value) < 0) return "-" + ToFracturedPrettyString(mpz_class(-value));
    return Cached(FracturedCache(), value, [&] {
        std::string s = value.get_str();
        return s.size() <= 3 ? s : Shorten(s, 1, true);
    });
}

std::string BigNumberExtensions::DuplicateSymbol(char symbol, int numberOfTimes) {
    return numberOfTimes > 0 ? std::string(size_t(numberOfTimes), symbol) : std::string();
}

int32_t BigNumberExtensions::ToCompressedInt(const mpz_class& number, int presicionDigitsCount) {
    if (presicionDigitsCount < 0)
        throw platform::ArgumentOutOfRangeException("presicionDigitsCount must not be negative");
    std::string s = number.get_str();
    if (s.size() < size_t(presicionDigitsCount)) return number.fits_sint_p() ? int32_t(number.get_si()) : 0;
    // With three precision digits, 1234567 has four digits left over and becomes "4" + "123", so
    // 4123; BigNumber::FromCompressedInt reverses this to 1230000.
    std::string packed = std::to_string(s.size() - size_t(presicionDigitsCount)) + s.substr(0, size_t(presicionDigitsCount));
    int32_t result = 0;
    auto [end, ec] = std::from_chars(packed.data(), packed.data() + packed.size(), result);
    // Both checks are needed: an overflow sets `ec`, while a '-' inside the text, as in "5-12"
    // from -1234567, only stops the parse early.
    if (ec != std::errc() || end != packed.data() + packed.size()) return 0;
    return result;
}

mpz_class BigNumberExtensions::MultiplyByFloat(const mpz_class& bigInt, float value, int precision) {
    if (value == 0.0f) return 0;
    if (!std::isfinite(value)) {
        // A factor with no finite value (a discount of 0/0) would give a meaningless price.
        platform::Log::Error("MultiplyByFloat: the factor is not a finite number");
        return 0;
    }
    // Small values round up, larger ones truncate: 9999 * 1.5 gives 14999, but 10001 * 1.5 becomes
    // 10001 * 1500 / 1000 = 15001. `precision` has no effect in this branch.
    if (cmp(bigInt, 10000) < 0 && bigInt.fits_sint_p()) {
        float product = float(int32_t(bigInt.get_si())) * value;
        return FromFloat(std::ceil(product));
    }
    CheckPrecision(precision);
    int32_t m = platform::FloatToInt<int32_t>(float(precision) * value);
    mpz_class result = bigInt * m;
    mpz_tdiv_q(result.get_mpz_t(), result.get_mpz_t(), mpz_class(precision).get_mpz_t());
    return result;
}

// Has no rounding-up branch for small values: 3 * 0.5 is 3 * 500 / 1000 = 1, where MultiplyByFloat
// gives 2.
mpz_class BigNumberExtensions::MultiplyByDouble(const mpz_class& bigInt, double value, int precision) {
    if (value == 0.0) return 0;
    CheckPrecision(precision);
    int32_t m = platform::FloatToInt<int32_t>(double(precision) * value);
    mpz_class result = bigInt * m;
    mpz_tdiv_q(result.get_mpz_t(), result.get_mpz_t(), mpz_class(precision).get_mpz_t());
    return result;
}

mpz_class BigNumberExtensions::DivideByFloat(const mpz_class& bigInt, float value, int precision) {
    int32_t q = platform::FloatToInt<int32_t>(float(precision) * value);
    if (q == 0) q = 1;
    // Multiplying before dividing keeps the fraction of the divisor: 7 / 2.0 is 7000 / 2000 = 3.
    mpz_class result = bigInt * precision;
    mpz_tdiv_q(result.get_mpz_t(), result.get_mpz_t(), mpz_class(q).get_mpz_t());
    return result;
}

mpz_class BigNumberExtensions::BigNumberPow(float number, int64_t power) {
    if (power == 0) return 1;
    if (power <= 1) return mpz_class(platform::FloatToInt<int32_t>(number));
    // NaN fails every comparison, so neither the 1000 limit nor the repeat checks would end the
    // loop before `power` steps.
    if (std::isnan(number)) return 0;
    // Float phase: x holds number^(i+1). A value that repeats (0, 1, a -1 cycle) would loop for
    // `power` steps without changing, so those end early with the value the loop would reach.
    float x = number, previous = number;
    // `i` counts the multiplications done, and both phases together do power - 1 of them. For 2^12
    // the float phase stops at 1024 with i = 9, leaving two steps: 2048, then 4096.
    int64_t i = 0;
    while (!(x > 1000.0f)) {
        float next = x * number;
        ++i;
        if (i == power - 1) return mpz_class(platform::FloatToInt<int32_t>(next));
        if (next == x) return mpz_class(platform::FloatToInt<int32_t>(next));
        // `previous` is two powers behind `next` only from i = 2 on; at i = 1 it still equals `x`.
        if (i >= 2 && next == previous) {
            // Period two: the values alternate between `x` and `next` from here on.
            return mpz_class(platform::FloatToInt<int32_t>(((power - 1 - i) % 2 == 0) ? next : x));
        }
        previous = x;
        x = next;
    }
    mpz_class b(platform::FloatToInt<int32_t>(x));
    for (int64_t step = 0; step < power - 1 - i; ++step) {
        mpz_class next = MultiplyByFloat(b, number, 1000);
        if (next == b) break;  // a fixed point: further steps change nothing
        b = std::move(next);
    }
    return b;
}

void BigNumberExtensions::ResetCache() {
    PrettyCache().clear();
    FracturedCache().clear();
    PrettyFracturedCaches().clear();
}

}  // namespace vantor::core
