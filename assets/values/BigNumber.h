#pragma once
// An arbitrary-size integer saved as decimal text. The value lives in two forms: `stringValue`,
// the serialised text, and a cached integer parsed from it on first read. Setting the value
// touches only the cache; the text is refreshed from the cache right before serialisation
// (`OnBeforeSerialize`), so a saved BigNumber is always {"stringValue":"<decimal>"}.
#include <compare>
#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <gmpxx.h>

namespace vantor::core {

class BigNumber {
public:
    // The largest finite single-precision float (3.4028235e38) as an integer.
    static const mpz_class& MAX_FLOAT();

    // The serialised field: decimal digits with an optional leading '-'. A reader that fills a
    // fresh value sets it directly; on an existing value use SetStringValue, which drops the cache.
    std::string stringValue;

    // Zero-filled: no text, no cached value; reads as 0.
    BigNumber() = default;
    // Empty text gives "0"; unparsable text logs "Cannot parse big int <text>" and gives 0 with
    // text "0"; otherwise the text is kept as given and its value cached.
    BigNumber(std::string_view numberString);
    BigNumber(const std::string& numberString) : BigNumber(std::string_view(numberString)) {}
    BigNumber(const char* numberString);
    BigNumber(const mpz_class& number) : value_(number) {}
    BigNumber(mpz_class&& number) : value_(std::move(number)) {}
    // An integer expression such as `a.Value() * 3`.
    template <typename U>
    BigNumber(const __gmp_expr<mpz_t, U>& expression) : value_(mpz_class(expression)) {}
    template <std::integral I>
        requires(!std::same_as<I, bool> && !std::same_as<I, char>)
    BigNumber(I number) : value_(ToMpz(number)) {}

    // The cached value; parsed from `stringValue` on first read (empty text reads as 0 and the text
    // becomes "0"; unparsable text logs the parse error and reads as 0, the text kept).
    const mpz_class& Value() const;
    // Replaces the cached value when it differs; the text is left as it is.
    void SetValue(const mpz_class& number);
    // Replaces the text and forgets the cached value (parsed again on the next read).
    void SetStringValue(std::string text);

    // The JSON writer's step before writing: text = decimal text of the cached value when one
    // exists, then "0" when it is empty.
    void OnBeforeSerialize();
    // The engine's step after reading: parse at once, 0 without a log when unparsable.
    void OnAfterDeserialize();

    bool FitsInFloat() const;

    // Strict integer parse: optional white space around, optional '+' or '-', ASCII digits only.
    static bool TryParse(std::string_view text, mpz_class& out);

    // Arithmetic with a big integer gives a copy of the left operand holding the result; division
    // truncates toward zero and a zero divisor throws DivideByZeroException.
    friend BigNumber operator+(const BigNumber& a, const mpz_class& b) { return a.WithValue(a.Value() + b); }
    friend BigNumber operator-(const BigNumber& a, const mpz_class& b) { return a.WithValue(a.Value() - b); }
    friend BigNumber operator*(const BigNumber& a, const mpz_class& b) { return a.WithValue(a.Value() * b); }
    friend BigNumber operator/(const BigNumber& a, const mpz_class& b);
    template <std::integral I>
    friend BigNumber operator+(const BigNumber& a, I b) { return a + ToMpz(b); }
    template <std::integral I>
    friend BigNumber operator-(const BigNumber& a, I b) { return a - ToMpz(b); }
    template <std::integral I>
    friend BigNumber operator*(const BigNumber& a, I b) { return a * ToMpz(b); }
    template <std::integral I>
    friend BigNumber operator/(const BigNumber& a, I b) { return a / ToMpz(b); }
    // The sum is a new BigNumber; the difference a copy of the left operand.
    friend BigNumber operator+(const BigNumber& a, const BigNumber& b) { return BigNumber(mpz_class(a.Value() + b.Value())); }
    friend BigNumber operator-(const BigNumber& a, const BigNumber& b) { return a.WithValue(a.Value() - b.Value()); }
    friend BigNumber operator*(const BigNumber& a, const BigNumber& b) { return a * b.Value(); }
    friend BigNumber operator/(const BigNumber& a, const BigNumber& b) { return a / b.Value(); }

    friend bool operator==(const BigNumber& a, const BigNumber& b) { return cmp(a.Value(), b.Value()) == 0; }
    friend std::strong_ordering operator<=>(const BigNumber& a, const BigNumber& b) {
        int c = cmp(a.Value(), b.Value());
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

    bool Equals(const BigNumber& other) const { return *this == other; }
    // A hash of the value plus 1101458105, wrapping in 32 bits.
    int32_t GetHashCode() const;
    // The short display form (BigNumberExtensions::ToPrettyString).
    std::string ToString() const;
    // The plain decimal text of the value.
    std::string ToDecimalString() const { return Value().get_str(); }

    // Leaderboard packing: 0 below 10, else BigNumberExtensions::ToCompressedInt(Value, digits).
    int32_t ConvertToCompressedInt(int presicionDigitsCount = 3) const;
    static mpz_class FromCompressedInt(int32_t comressedInt, int presicionDigitsCount = 3);

private:
    template <std::integral I>
    static mpz_class ToMpz(I v) {
        mpz_class r;
        if constexpr (std::is_signed_v<I>) {
            if constexpr (sizeof(I) <= sizeof(long)) {
                r = static_cast<long>(v);
            } else {
                r = std::to_string(v);
            }
        } else {
            if constexpr (sizeof(I) <= sizeof(unsigned long)) {
                r = static_cast<unsigned long>(v);
            } else {
                r = std::to_string(v);
            }
        }
        return r;
    }
    BigNumber WithValue(mpz_class v) const {
        BigNumber copy(*this);
        copy.value_ = std::move(v);
        return copy;
    }

    mutable std::optional<mpz_class> value_;
};

}  // namespace vantor::core

template <>
struct std::hash<vantor::core::BigNumber> {
    size_t operator()(const vantor::core::BigNumber& n) const { return size_t(uint32_t(n.GetHashCode())); }
};
